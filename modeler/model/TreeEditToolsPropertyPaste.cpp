// Property paste: the values of the program-wide PropertyClipboard onto the
// selected objects, matched by name within a group, or, for one copied
// value, onto a named property of a compatible type.

#include "model/TreeEditTools.h"

#include "CSplineProperty.h"
#include "PropertyClipboard.h"
#include "ZelDisplaySystem.h"
#include "ZelLight.h"
#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "generation/CGenerator.h"
#include "model/TreeModel.h"
#include "wind/CFan.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
bool IsCurve(const ZelProperty* pProperty)
{
    return dynamic_cast<const CSplineProperty*>(pProperty) != nullptr;
}

// Whether a property of the declared type takes a value of the copied type.
bool TypeTakes(uint32_t uiPropertyType, uint32_t uiValueType)
{
    switch (uiPropertyType)
    {
    case ZEL_TYPE_BOOLEAN:
        return uiValueType == ZEL_TYPE_BOOLEAN;
    case ZEL_TYPE_INTEGER:
    case ZEL_TYPE_REAL:
        return uiValueType == ZEL_TYPE_INTEGER || uiValueType == ZEL_TYPE_REAL;
    case ZEL_TYPE_STRING:
        return true;
    case ZEL_TYPE_FILENAME:
    case ZEL_TYPE_FOLDER:
    case ZEL_TYPE_COLOR:
        return uiValueType == uiPropertyType;
    default:
        return false;
    }
}

// A property of another name than the copied one: curves take curves, an
// option list takes the same option names in the same order, anything else
// a value of a compatible type.
bool TakesOtherProperty(const ZelProperty* pProperty, const PropertyClipboardEntry& entry)
{
    const bool bCurve = IsCurve(pProperty);
    if (bCurve || entry.m_bIsCurve)
        return bCurve && entry.m_bIsCurve;
    const bool bOptions = pProperty->HasOptions();
    if (bOptions != entry.m_bHasOptions)
        return false;
    if (!bOptions)
        return TypeTakes(pProperty->GetType(), entry.m_uiType);
    std::vector<std::string> names;
    std::vector<int32_t> values;
    pProperty->GetOptions(names, values);
    return names == entry.m_vOptionNames;
}

// The name after the first occurrence of the group text; the whole name
// without a group or without the text in it.
std::string_view WithinGroup(std::string_view strName, std::string_view strGroup)
{
    if (strGroup.empty())
        return strName;
    const size_t nAt = strName.find(strGroup);
    return nAt == std::string_view::npos ? strName : strName.substr(nAt + strGroup.size());
}

// The first property of a target for every name within the group (curves
// and other properties apart: neither takes the other's values), for the
// entries' name matches. The property named like the paste's target
// property is left out: it takes its value by type instead.
class NameIndex
{
public:
    NameIndex(ZelPropertyContainer& object, std::string_view strGroup, const std::string* pExcluded)
        : m_object(object), m_strGroup(strGroup), m_pExcluded(pExcluded)
    {
        Build();
    }

    // The container's properties changed (a table got new cells).
    void Build()
    {
        m_index.clear();
        std::vector<ZelProperty*> properties;
        m_object.GetProperties(properties, false);
        for (ZelProperty* pProperty : properties)
        {
            if (m_object.IsActionProperty(pProperty))
                continue;
            if (m_pExcluded != nullptr && *m_pExcluded == pProperty->GetName())
                continue;
            // emplace keeps the first property of a key.
            m_index.emplace(MakeKey(WithinGroup(pProperty->GetName(), m_strGroup), IsCurve(pProperty)), pProperty);
        }
    }

    ZelProperty* Find(const PropertyClipboardEntry& entry) const
    {
        auto it = m_index.find(MakeKey(WithinGroup(entry.m_strName, m_strGroup), entry.m_bIsCurve));
        return it == m_index.end() ? nullptr : it->second;
    }

private:
    using Key = std::pair<std::string, bool>;
    static Key MakeKey(std::string_view strName, bool bCurve) { return {std::string(strName), bCurve}; }

    ZelPropertyContainer& m_object;
    std::string_view m_strGroup;
    const std::string* m_pExcluded;
    std::map<Key, ZelProperty*> m_index;
};

// The first property of the given name that takes the entry's value by type.
ZelProperty* FindTypeMatch(ZelPropertyContainer& object, const std::string& strName,
                           const PropertyClipboardEntry& entry)
{
    std::vector<ZelProperty*> properties;
    object.GetProperties(properties, false);
    for (ZelProperty* pProperty : properties)
    {
        if (object.IsActionProperty(pProperty) || strName != pProperty->GetName())
            continue;
        if (TakesOtherProperty(pProperty, entry))
            return pProperty;
    }
    return nullptr;
}

void ApplyCurve(CSplineProperty& curve, const PropertyClipboardEntry& entry)
{
    if (curve.GetCurveValue() != entry.m_fCurveValue)
    {
        curve.SetCurveValue(entry.m_fCurveValue);
        curve.Changed();
    }
    if (curve.GetVariance() != entry.m_fCurveVariance)
    {
        curve.SetVariance(entry.m_fCurveVariance);
        curve.Changed();
    }
    // Each made when missing, then copied.
    curve.SetParentCurve(entry.m_parentCurve);
    curve.SetProfileCurve(entry.m_profileCurve);
    curve.SetCurveEnabled(entry.m_bCurveEnabled);
    curve.Changed();
    curve.SetParentCascade(entry.m_fParentCascade);
    curve.Changed();
    curve.SetParentLevel(entry.m_nParentLevel < 0 ? 0u : static_cast<uint32_t>(entry.m_nParentLevel));
    curve.Changed();
}

// Answers whether the container's property list changed.
bool ApplyEntry(ZelProperty& property, const PropertyClipboardEntry& entry)
{
    if (auto* pTable = dynamic_cast<ZelMultiProperty*>(&property))
    {
        // New rows at the table's defaults; the copied cells follow as
        // entries of their own.
        for (int nRows = pTable->GetRowCount(); nRows > 0; --nRows)
            pTable->RemoveRow(-1);
        for (int nRow = 0; nRow < entry.m_nRowCount; ++nRow)
        {
            if (pTable->AddRow() == nullptr)
                break;
        }
        return true;
    }
    if (auto* pCurve = dynamic_cast<CSplineProperty*>(&property))
        ApplyCurve(*pCurve, entry);
    else
        property.SetValue(entry.m_value);
    return false;
}
} // namespace

bool TreeEditTools::PasteProperties(const std::string& strGroup, ZelProperty* pTargetProperty, bool bTestOnly)
{
    HostServices& host = m_model.GetHostServices();

    std::vector<ZelPropertyContainer*> targets;
    std::vector<ZelDisplayObject*> selected;
    GatherSelection(selected, false);
    targets.assign(selected.begin(), selected.end());
    if (m_model.GetFan() != nullptr && m_model.GetFan()->IsSelected())
        targets.push_back(m_model.GetFan());
    if (m_model.GetLight() != nullptr && m_model.GetLight()->IsSelected())
        targets.push_back(m_model.GetLight());
    ZelDisplaySystem* pView = host.GetActiveDisplaySystem();
    if (pView != nullptr && pView->IsSelected())
        targets.push_back(pView);
    if (targets.empty())
    {
        CGenerator* pTree = m_model.GetTreeGenerator();
        if (pTree == nullptr)
            return false;
        targets.push_back(pTree);
    }

    const std::vector<PropertyClipboardEntry>& entries = PropertyClipboard();
    // The target property may be a cell that a pasted table deletes: only its name is kept.
    const bool bByType = pTargetProperty != nullptr && entries.size() == 1;
    const std::string strTargetName = pTargetProperty != nullptr ? pTargetProperty->GetName() : std::string();
    bool bMatched = false;
    for (ZelPropertyContainer* pTarget : targets)
    {
        bool bRecorded = false;
        NameIndex index(*pTarget, strGroup, bByType ? &strTargetName : nullptr);
        auto apply = [&](ZelProperty* pProperty, const PropertyClipboardEntry& entry) {
            bMatched = true;
            if (!bTestOnly)
            {
                if (!bRecorded)
                    host.PushUndo(pTarget, "Paste", false);
                bRecorded = true;
                const bool bListChanged = ApplyEntry(*pProperty, entry);
                pProperty->EnsureUpToDate();
                if (bListChanged)
                    index.Build();
                return;
            }
            pProperty->EnsureUpToDate();
        };
        for (const PropertyClipboardEntry& entry : entries)
        {
            // One copied value also lands on the property named like the
            // target property when the types agree.
            if (bByType)
            {
                if (ZelProperty* pProperty = FindTypeMatch(*pTarget, strTargetName, entry))
                    apply(pProperty, entry);
            }
            if (ZelProperty* pProperty = index.Find(entry))
                apply(pProperty, entry);
        }
    }

    if (bMatched && !bTestOnly)
    {
        m_model.RequestCompute();
        host.RefreshPropertyBar(true, false);
        host.RequestViewUpdate();
    }
    return bMatched;
}

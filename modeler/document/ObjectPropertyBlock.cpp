/*
 * Saves an object's properties as elements of one "Properties" block and reads them back by name.
 * Write brings the object up to date and then writes a name and a typed value for each property,
 * while curves write their own content. Read walks the block twice with one PassReader: the first
 * pass applies what it can, the object updates, and the second pass retries the elements that
 * failed. Colours of interpolated-colour properties are set last. Each successful step down in the
 * XML is paired with a ToParent, so the cursor ends where it began.
 */
#include "document/ObjectPropertyBlock.h"

#include "CSplineProperty.h"
#include "HostPaths.h"
#include "ZelBezierSpline.h"
#include "ZelInterpColorProperty.h"
#include "ZelMasterXMLInterface.h"
#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "ZelPropertyContainer.h"
#include "ZelPropertyNameIndex.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
// Default of string reads whose absence must be noticed.
const char* const kMissing = "&$UNKNOWN&$";
const int kTemplateDisplacementSource = -2;
const int kParentCurvePreset = 1;

bool Contains(const std::string& strText, const char* pFragment)
{
    return strText.find(pFragment) != std::string::npos;
}

// Writes the "Value" element in the form ApplyValue reads for the same type. A type not listed
// here writes nothing.
void WriteValue(const ZelProperty& property, ZelMasterXMLInterface& xml, HostPaths& paths, bool bTemplateMode)
{
    switch (property.GetType())
    {
    case ZEL_TYPE_BOOLEAN:
        xml.WriteBool("Value", property.GetBool());
        break;
    case ZEL_TYPE_INTEGER:
    {
        int nValue = property.GetInt();
        // A template carries no model-specific displacement source.
        const std::string strName = property.GetName();
        // In a template, a source of 5 is written as -2; zero and negative values are written
        // unchanged.
        if (bTemplateMode && nValue > 0 && Contains(strName, "Displacement") && Contains(strName, "Source"))
            nValue = kTemplateDisplacementSource;
        xml.WriteInt("Value", nValue);
        break;
    }
    case ZEL_TYPE_REAL:
        xml.WriteDouble("Value", property.GetFloat());
        break;
    case ZEL_TYPE_STRING:
        xml.WriteString("Value", property.GetString());
        break;
    case ZEL_TYPE_FILENAME:
    case ZEL_TYPE_FOLDER:
    {
        const std::string strPath = property.GetString();
        // An empty path writes no "Value" at all, and ApplyValue turns the missing element back
        // into an empty string.
        if (!strPath.empty())
            xml.WriteString("Value", paths.MakeRelativePath(strPath.c_str()));
        break;
    }
    case ZEL_TYPE_COLOR:
        xml.WriteString("Value", ObjectPropertyBlock::FormatColorText(property.GetColor()));
        break;
    default:
        break;
    }
}

// One pass's reader; colours of interpolated-colour properties wait in
// m_vColors (by name: the property may be remade by an update) until both
// passes are done.
class PassReader
{
public:
    PassReader(ZelPropertyContainer& object, ZelMasterXMLInterface& xml, HostPaths& paths, bool bIntoTarget,
               int nChildBound, const ObjectPropertyBlock::MaterialCheck& fnHasMaterial)
        : m_object(object)
        , m_names(object.GetPropertyList())
        , m_xml(xml)
        , m_paths(paths)
        , m_bIntoTarget(bIntoTarget)
        , m_nChildBound(nChildBound)
        , m_fnHasMaterial(fnHasMaterial)
    {
    }

    // The cursor stands on a "Property" or "SplineProperty" element; true
    // when the element counts as applied.
    bool ApplyElement()
    {
        // The marker tells an element without a name from one whose name is empty; the former
        // finds no property and is not applied.
        const std::string strName = m_xml.ReadString("Name", kMissing);
        // A generator pasted into keeps its own seeds and generation settings,
        // curves included.
        if (m_bIntoTarget && (Contains(strName, "Random Seeds:") || Contains(strName, "Generation:")))
            return true;
        ZelProperty* pProperty = strName == kMissing ? nullptr : FindByName(strName.c_str());
        // If the named property is not a curve, the element falls through and is treated like a
        // plain "Property". In the other direction, a "Property" element that names a curve ends
        // in ApplyCurveValue.
        if (m_xml.GetCurrentName() == "SplineProperty")
        {
            if (auto* pCurve = dynamic_cast<CSplineProperty*>(pProperty))
            {
                pCurve->ReadXml(m_xml);
                return true;
            }
        }
        // Answering false makes the second pass try the element again; an action property is
        // refused there too.
        if (pProperty == nullptr || m_object.IsActionProperty(pProperty))
            return false;
        // The rows must exist before the elements of their cells are reached, or those names would
        // not be found.
        if (auto* pTable = dynamic_cast<ZelMultiProperty*>(pProperty))
        {
            ResizeTable(*pTable);
            // Rows removed or added moved the cells in the object's list.
            m_names.Forget();
        }
        ApplyValue(*pProperty);
        return true;
    }

    std::vector<std::pair<std::string, uint32_t>>& GetColors() { return m_vColors; }

private:
    // A miss is confirmed by a scan: an object's recomputation may have
    // replaced properties without changing their number.
    ZelProperty* FindByName(const char* pName)
    {
        ZelProperty* pProperty = m_names.Find(pName);
        return pProperty != nullptr ? pProperty : m_object.FindProperty(pName);
    }

    void ResizeTable(ZelMultiProperty& table)
    {
        // Every row of a saved table has its cells in the same block, so the
        // block's size bounds a sane row count.
        int nRows = m_xml.ReadInt("MultiPropertyChildren", 0);
        if (nRows < 0)
            nRows = 0;
        // The bound keeps a damaged count from creating a huge table: 5000 rows in a block of 40
        // children become 40.
        if (nRows > m_nChildBound)
            nRows = m_nChildBound;
        while (table.GetRowCount() > nRows)
        {
            const int nBefore = table.GetRowCount();
            table.RemoveRow(-1);
            // Stops when the table refuses to give up a row; the loop would otherwise never end.
            // The null check on AddRow below does the same for growing.
            if (table.GetRowCount() >= nBefore)
                break;
        }
        while (table.GetRowCount() < nRows)
        {
            if (table.AddRow() == nullptr)
                break;
        }
    }

    // Sets the value by the property's own type, not by anything in the file. A missing "Value"
    // does not keep the current value but reads as false, zero or empty text.
    void ApplyValue(ZelProperty& property)
    {
        switch (property.GetType())
        {
        case ZEL_TYPE_BOOLEAN:
            property.SetBool(m_xml.ReadBool("Value", false));
            break;
        case ZEL_TYPE_INTEGER:
        {
            // The library is read before the objects: a material it does not
            // hold reads as "None".
            int nValue = m_xml.ReadInt("Value", 0);
            // The check applies only to names containing ":Material" and to values other than 0.
            // Without a check function the value is kept as read.
            if (m_fnHasMaterial && nValue != 0 && std::strstr(property.GetName(), ":Material") != nullptr &&
                !m_fnHasMaterial(nValue))
                nValue = 0;
            property.SetInt(nValue);
            break;
        }
        case ZEL_TYPE_REAL:
        case ZEL_TYPE_CURVE:
        {
            const double dValue = m_xml.ReadDouble("Value", 0.0);
            // A curve may report either of these types, so the cast decides, not the type.
            if (auto* pCurve = dynamic_cast<CSplineProperty*>(&property))
                ApplyCurveValue(*pCurve, static_cast<float>(dValue));
            else
                property.SetFloat(dValue);
            break;
        }
        case ZEL_TYPE_STRING:
            property.SetString(m_xml.ReadString("Value", std::string()));
            break;
        case ZEL_TYPE_FILENAME:
        case ZEL_TYPE_FOLDER:
        {
            const std::string strPath = m_xml.ReadString("Value", kMissing);
            // An absent path stays empty and is not passed to MakeAbsolutePath.
            property.SetString(strPath == kMissing ? std::string() : m_paths.MakeAbsolutePath(strPath.c_str()));
            break;
        }
        case ZEL_TYPE_COLOR:
        {
            const uint32_t uiColor = ObjectPropertyBlock::ParseColorText(m_xml.ReadString("Value", std::string()));
            if (dynamic_cast<ZelInterpColorProperty*>(&property) != nullptr)
                m_vColors.emplace_back(property.GetName(), uiColor);
            else
                property.SetColor(uiColor);
            break;
        }
        default:
            break;
        }
    }

    // A plain value for a curve: the value without spread along a fresh
    // default parent curve.
    static void ApplyCurveValue(CSplineProperty& curve, float fValue)
    {
        // Changed is called only for a real difference, so reading an equal value does not mark
        // the curve as changed.
        if (curve.GetCurveValue() != fValue)
        {
            curve.SetCurveValue(fValue);
            curve.Changed();
        }
        if (curve.GetVariance() != 0.0f)
        {
            curve.SetVariance(0.0f);
            curve.Changed();
        }
        if (ZelBezierSpline* pParentCurve = curve.EnableParentSpline())
            pParentCurve->SetPreset(kParentCurvePreset);
    }

    // The object, XML and paths are held by reference and must outlive the reader, which lives
    // only within one Read call.
    ZelPropertyContainer& m_object;
    // A block names most of the object's properties: looked up through an
    // index, not one scan of the whole list per name.
    ZelPropertyNameIndex m_names;
    ZelMasterXMLInterface& m_xml;
    HostPaths& m_paths;
    bool m_bIntoTarget;
    int m_nChildBound;
    // Also a reference: the shorter Read passes a temporary, which lives until the inner call has
    // returned.
    const ObjectPropertyBlock::MaterialCheck& m_fnHasMaterial;
    std::vector<std::pair<std::string, uint32_t>> m_vColors;
};

bool IsPropertyElement(const std::string& strName)
{
    return strName == "Property" || strName == "SplineProperty";
}

// Counts the direct children of the current element, of whatever name, and returns the cursor to
// that element. With no children the cursor has not moved, so there is no ToParent.
int CountChildren(ZelMasterXMLInterface& xml)
{
    int nCount = 0;
    if (!xml.ToFirstChild())
        return 0;
    do
        ++nCount;
    while (xml.ToNextSibling());
    xml.ToParent();
    return nCount;
}
} // namespace

void ObjectPropertyBlock::Write(ZelPropertyContainer& object, ZelMasterXMLInterface& xml, HostPaths& paths,
                                bool bTemplateMode, const SkipRule& fnSkip)
{
    // Bring the object up to date first, so the value reads below cannot
    // remake properties of the list being written.
    if (object.NeedsUpdate())
        object.UpdateProperties();
    // AddChild moves the cursor into the new element; when it fails there is nothing to leave, so
    // the ToParent calls below are skipped too.
    if (!xml.AddChild("Properties"))
        return;
    std::vector<ZelProperty*> properties;
    object.GetProperties(properties, false);
    for (ZelProperty* pProperty : properties)
    {
        if (!pProperty->IsPersistent() || object.IsActionProperty(pProperty))
            continue;
        // An empty rule skips nothing.
        if (fnSkip && fnSkip(pProperty))
            continue;
        // Curves are picked out before the plain case because they need the "SplineProperty"
        // element that ApplyElement hands to ReadXml.
        if (auto* pCurve = dynamic_cast<CSplineProperty*>(pProperty))
        {
            if (!xml.AddChild("SplineProperty"))
                continue;
            xml.WriteString("Name", pCurve->GetName());
            pCurve->WriteXml(xml);
            xml.ToParent();
            continue;
        }
        if (!xml.AddChild("Property"))
            continue;
        xml.WriteString("Name", pProperty->GetName());
        // The row count lets ResizeTable make the rows when the block is read.
        if (auto* pTable = dynamic_cast<ZelMultiProperty*>(pProperty))
            xml.WriteInt("MultiPropertyChildren", pTable->GetRowCount());
        WriteValue(*pProperty, xml, paths, bTemplateMode);
        xml.ToParent();
    }
    xml.ToParent();
}

void ObjectPropertyBlock::Read(ZelPropertyContainer& object, ZelMasterXMLInterface& xml, HostPaths& paths,
                               bool bIntoTarget)
{
    // An empty check tests as false in ApplyValue, so material numbers are kept unchecked.
    Read(object, xml, paths, bIntoTarget, MaterialCheck());
}

void ObjectPropertyBlock::Read(ZelPropertyContainer& object, ZelMasterXMLInterface& xml, HostPaths& paths,
                               bool bIntoTarget, const MaterialCheck& fnHasMaterial)
{
    if (!xml.ToChild("Properties"))
        return;
    // The children are counted while the cursor stands on the block; the count later limits table
    // rows.
    PassReader reader(object, xml, paths, bIntoTarget, CountChildren(xml), fnHasMaterial);

    // Pass one records, per considered element, whether it was applied.
    std::vector<bool> applied;
    bool bAppliedFirst = false;
    if (xml.ToFirstChild())
    {
        do
        {
            // In a do-while loop, continue jumps to the condition, so the cursor still moves to
            // the next sibling.
            if (!IsPropertyElement(xml.GetCurrentName()))
                continue;
            const bool bApplied = reader.ApplyElement();
            applied.push_back(bApplied);
            bAppliedFirst = bAppliedFirst || bApplied;
        } while (xml.ToNextSibling());
        xml.ToParent();
    }
    // The update lets the object rebuild its properties from the values just set, so names not
    // found in pass one may exist in pass two.
    if (bAppliedFirst)
        object.UpdateProperties();

    // Pass two retries what pass one could not place.
    bool bAppliedSecond = false;
    size_t nConsidered = 0;
    if (xml.ToFirstChild())
    {
        do
        {
            if (!IsPropertyElement(xml.GetCurrentName()))
                continue;
            // Counted exactly as in pass one, by property elements only. With the children
            // Property (applied), some other element, Property (failed), the flags are true,
            // false, and the last child has index 1 and is retried.
            const size_t nIndex = nConsidered++;
            if (nIndex < applied.size() && applied[nIndex])
                continue;
            // ApplyElement must stand left of the "or"; on the right it would be skipped after the
            // first success.
            bAppliedSecond = reader.ApplyElement() || bAppliedSecond;
        } while (xml.ToNextSibling());
        xml.ToParent();
    }

    std::vector<std::pair<std::string, uint32_t>>& colors = reader.GetColors();
    // Each property is looked up anew by name, because an update may have replaced it since. A
    // name that no longer exists is passed over, and of two entries with the same name the later
    // one wins.
    for (const auto& color : colors)
    {
        if (ZelProperty* pProperty = object.FindProperty(color.first.c_str()))
            pProperty->SetColor(color.second);
    }
    // Values from pass one were covered by the update between the passes, so another is needed
    // only for what was set after it.
    if (bAppliedSecond || !colors.empty())
        object.UpdateProperties();
    xml.ToParent();
}

// Reads hexadecimal digits of either case; empty text gives 0. Beyond eight digits the leading
// ones drop out through unsigned overflow.
uint32_t ObjectPropertyBlock::ParseColorText(const std::string& strText)
{
    uint32_t uiValue = 0;
    for (const char c : strText)
    {
        // The shift happens for every character, so one that is no digit counts as 0: "1g2" gives
        // 0x102.
        uiValue *= 16u;
        if (c >= '0' && c <= '9')
            uiValue += static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            uiValue += static_cast<uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            uiValue += static_cast<uint32_t>(c - 'a' + 10);
    }
    return uiValue;
}

std::string ObjectPropertyBlock::FormatColorText(uint32_t uiColor)
{
    char acText[16];
    // No leading zeros are written: 0x0000FF00 becomes "ff00", which ParseColorText reads back to
    // the same value. Eight digits and the terminator fit the buffer.
    std::snprintf(acText, sizeof(acText), "%x", static_cast<unsigned>(uiColor));
    return acText;
}

/*
 * Builds the property tree in two passes over the selected objects. The first gathers, under each
 * key of the first object, the matching properties of all the objects; the second walks the first
 * object's list again and makes a row for each key whose entry is as long as the object list.
 * GetItem turns a key into a row and its parent groups, and MakeItem picks the row class. The
 * tables hold views of the properties' own text, so that text must outlive their use.
 */
#include "CPropertyGrouping.h"

#include "CScrollableToolbox.h"
#include "CSplineProperty.h"
#include "CStiButton.h"
#include "CStiCheckbox.h"
#include "CStiColor.h"
#include "CStiMultiGroup.h"
#include "CStiNumber.h"
#include "CStiProperty.h"
#include "CStiSpline.h"
#include "CStiString.h"
#include "CVerdaxionBaseObject.h"
#include "ZelProperty.h"
#include "ZelPropertyContainer.h"
#include "ZelSysApp.h"

#include <QAnyStringView>
#include <QRegularExpression>
#include <QUtf8StringView>

namespace
{
// The message goes to the application's console, and nothing is printed when there is no
// application instance.
void ReportBroken(const char* pWhat)
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->PrintConsole((std::string("<error> property grouping: ") + pWhat + " is null; it is left out\n").c_str());
}

// Only a CVerdaxionBaseObject can hide a property; for an object of another class the cast gives
// null and the property counts as shown.
bool IsHidden(ZelPropertyContainer* pObject, ZelProperty* pProperty)
{
    const auto* pBase = dynamic_cast<const CVerdaxionBaseObject*>(pObject);
    return pBase != nullptr && !pBase->IsPropertyEnabled(pProperty);
}
} // namespace

CPropertyGrouping::CPropertyGrouping(CScrollableToolbox* pToolbox, EVariant eVariant)
    : m_pToolbox(pToolbox), m_eVariant(eVariant)
{
}

std::string_view CPropertyGrouping::KeyOf(const ZelProperty* pProperty) const
{
    return m_eVariant == EVariant::Bar ? pProperty->GetLabelView() : std::string_view(pProperty->GetName());
}

// Hands out the next entry and clears it, which keeps its capacity from an earlier run. Growing
// m_vEntries may move the entries, so Run stores indices and not references.
std::vector<ZelProperty*>& CPropertyGrouping::NewEntry()
{
    if (m_nEntries == m_vEntries.size())
        m_vEntries.emplace_back();
    std::vector<ZelProperty*>& entry = m_vEntries[m_nEntries++];
    entry.clear();
    return entry;
}

void CPropertyGrouping::Run(const std::vector<ZelPropertyContainer*>& objects, const QString& strFilter)
{
    m_mTable.clear();
    m_nEntries = 0;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        ZelPropertyContainer* pObject = objects[i];
        if (pObject == nullptr)
        {
            ReportBroken("m_vSelectedPlugins[i]");
            continue;
        }
        if (pObject->NeedsUpdate())
            pObject->UpdateProperties();
        const std::vector<ZelProperty*>& properties = pObject->GetPropertyList();
        for (ZelProperty* pProperty : properties)
        {
            if (pProperty == nullptr)
            {
                ReportBroken("vProperties[j]");
                continue;
            }
            if (IsHidden(pObject, pProperty))
                continue;
            const std::string_view key = KeyOf(pProperty);
            if (i == 0)
            {
                // The index stored for a new key is the value m_nEntries has before NewEntry
                // raises it, so it names exactly the entry made next.
                auto [it, bNew] = m_mTable.try_emplace(key, m_nEntries);
                if (bNew)
                    NewEntry();
                m_vEntries[it->second].push_back(pProperty);
            }
            else if (auto it = m_mTable.find(key); it != m_mTable.end())
                m_vEntries[it->second].push_back(pProperty);
        }
    }

    // This comes before the early returns, so that GetItem cannot hand out an item of the previous
    // pass when the list is empty or the filter is not valid.
    m_mPaths.clear();
    // Keys come only from the first object, so without it there is nothing to list.
    if (objects.empty() || objects.front() == nullptr)
        return;
    const bool bFiltered = !strFilter.isEmpty();
    const QRegularExpression filter(bFiltered ? strFilter : QString());
    if (bFiltered && !filter.isValid())
        return;
    for (ZelProperty* pProperty : objects.front()->GetPropertyList())
    {
        if (pProperty == nullptr)
            continue;
        const std::string_view key = KeyOf(pProperty);
        // A key with this text anywhere in it gets no row, whatever the filter says.
        if (key.find("Reserved:") != std::string_view::npos)
            continue;
        if (bFiltered && !filter.match(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()))).hasMatch())
            continue;
        // With three selected objects, a key found in the first and third gives an entry of two,
        // and no row is made. A property hidden in one of the objects is not gathered there and
        // falls short in the same way.
        const auto it = m_mTable.find(key);
        if (it == m_mTable.end() || m_vEntries[it->second].size() != objects.size())
            continue;
        const std::vector<ZelProperty*>& entry = m_vEntries[it->second];
        // The first object's property decides the row class, and SetProperties then binds the row
        // to the whole entry.
        GetItem(key, entry.front())->SetProperties(entry);
    }
}

template <class T> T* CPropertyGrouping::TakeItem()
{
    return m_pToolbox->TakeItem<T>();
}

// A null property stands for a group and gets a plain CStiProperty. The multi-property and spline
// tests come before the switch, so such a property is never given a row by its value type alone.
CStiProperty* CPropertyGrouping::MakeItem(ZelProperty* pProperty)
{
    if (pProperty == nullptr)
        return TakeItem<CStiProperty>();
    if (pProperty->IsMultiProperty())
        return TakeItem<CStiMultiGroup>();
    if (dynamic_cast<CSplineProperty*>(pProperty) != nullptr)
        return TakeItem<CStiSpline>();
    switch (pProperty->GetType())
    {
    case ZEL_TYPE_BOOLEAN:
        if (pProperty->IsAction())
            return TakeItem<CStiButton>();
        return TakeItem<CStiCheckbox>();
    case ZEL_TYPE_INTEGER:
    case ZEL_TYPE_REAL:
        return TakeItem<CStiNumber>();
    case ZEL_TYPE_STRING:
        return TakeItem<CStiString>();
    case ZEL_TYPE_FILENAME:
    case ZEL_TYPE_FOLDER:
        if (m_eVariant == EVariant::Bar)
            return TakeItem<CStiString>();
        return TakeItem<CStiProperty>();
    case ZEL_TYPE_COLOR:
        return TakeItem<CStiColor>();
    default:
        return TakeItem<CStiProperty>();
    }
}

// Recurses on the text before the last colon. For "A:B:C" it makes or finds "A", then "A:B", then
// adds an item labelled "C" under the latter. A path already in the map returns its item and
// ignores pProperty, which is how rows with a common prefix share one group.
CStiProperty* CPropertyGrouping::GetItem(std::string_view path, ZelProperty* pProperty)
{
    if (const auto it = m_mPaths.find(path); it != m_mPaths.end())
        return it->second;
    const size_t nColon = path.rfind(':');
    CStiProperty* pParent = nullptr;
    std::string_view label = path;
    if (nColon != std::string_view::npos)
    {
        pParent = GetItem(path.substr(0, nColon), nullptr);
        label = path.substr(nColon + 1);
    }
    CStiProperty* pItem = MakeItem(pProperty);
    // Pooled items mostly come back with the label they had.
    const QUtf8StringView labelText(label.data(), static_cast<qsizetype>(label.size()));
    if (!QAnyStringView::equal(pItem->GetLabel(), labelText))
        pItem->SetLabel(labelText.toString());
    m_mPaths.emplace(path, pItem);
    if (pParent != nullptr)
        pParent->AddChild(pItem);
    else
        m_pToolbox->AddItem(pItem);
    return pItem;
}

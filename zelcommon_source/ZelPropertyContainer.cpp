/*
 * Keeps an ordered list of owned properties and turns edits into deferred recomputation. Change
 * notices enter through PropagateChange, which sets the need-update bit or runs an action;
 * UpdateProperties later calls the subclass hook and clears the marks. The flag byte is shared
 * state: its destroying bit is set before teardown begins, and its updating bit keeps a
 * recomputation from starting inside itself. The create functions go through the virtual
 * AddProperty, so a subclass can refuse a property, which then goes to DeleteProperty.
 */
#include "ZelPropertyContainer.h"

#include "ZelInterpColorProperty.h"
#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"

#include <algorithm>
#include <cstring>

ZelPropertyContainer::ZelPropertyContainer() = default;

ZelPropertyContainer::~ZelPropertyContainer()
{
    // First, so that properties neither notify nor name-check through a
    // container that is going away.
    m_uiContainerFlags |= kFlagDestroying;
    // The list is emptied before the first delete, so code that walks it while a property is being
    // destroyed meets no freed entry.
    std::vector<ZelProperty*> vProperties;
    vProperties.swap(m_vProperties);
    for (ZelProperty* pProperty : vProperties)
        delete pProperty;
}

void ZelPropertyContainer::Delete()
{
    // The qualified call runs ZelBase's own version even where a property class overrides Delete.
    // Nothing is freed by this loop; the entries stay listed for the destructor.
    for (ZelProperty* pProperty : m_vProperties)
        pProperty->ZelBase::Delete();
    ZelPlugin::Delete();
}

bool ZelPropertyContainer::AddProperty(ZelProperty* pProperty)
{
    if (pProperty == nullptr)
    {
        ZelPrintf(ZelSysApp::Instance(),
                  "<error>Assertion failed: pProperty (..\\zelcommon_source\\ZelPropertyContainer)\n");
        return false;
    }
    m_vProperties.push_back(pProperty);
    return true;
}

void ZelPropertyContainer::DeleteProperty(ZelProperty* pProperty)
{
    if (pProperty == nullptr)
    {
        ZelPrintf(ZelSysApp::Instance(), "<warning> ZelPropertyContainer - NULL passed to DeleteProperty\n");
        return;
    }

    const auto it = std::find(m_vProperties.begin(), m_vProperties.end(), pProperty);
    // An unlisted property still passes the test below when its container is this one.
    // CreateProperty and CreateMultiProperty rely on that to free a property that AddProperty
    // refused.
    const bool bListed = (it != m_vProperties.end());
    // A property is destroyed only by the container it belongs to: one listed
    // elsewhere would be freed twice.
    if (!bListed && pProperty->GetContainer() != this)
    {
        ZelPrintf(ZelSysApp::Instance(),
                  "<warning> ZelPropertyContainer - property [%s] passed to DeleteProperty of [%s] belongs "
                  "to another container\n",
                  pProperty->GetName(), GetName());
        return;
    }

    if (pProperty->IsCompound())
    {
        // Companions are gathered into a separate vector because each recursive call erases
        // entries from m_vProperties, which would invalidate a loop running over it.
        std::vector<ZelProperty*> vCompanions;
        pProperty->GetCompanionProperties(vCompanions);
        for (ZelProperty* pCompanion : vCompanions)
        {
            // The list is searched anew for each companion, since an earlier recursive call may
            // already have removed it. Only pointers are compared, so a companion that is gone is
            // not dereferenced.
            if (pCompanion != nullptr && pCompanion != pProperty &&
                std::find(m_vProperties.begin(), m_vProperties.end(), pCompanion) != m_vProperties.end())
                DeleteProperty(pCompanion);
        }
    }

    // Found again: deleting the companions moved the entries.
    const auto itAgain = std::find(m_vProperties.begin(), m_vProperties.end(), pProperty);
    // A refused property was not listed, so there may be nothing to erase. Erasing comes before
    // destruction so that a name search cannot reach a dying property.
    if (itAgain != m_vProperties.end())
        m_vProperties.erase(itAgain);

    pProperty->ZelBase::Delete();
    delete pProperty;
}

std::string ZelPropertyContainer::GetPropertyHelp(ZelProperty* pProperty) const
{
    if (pProperty != nullptr && std::strcmp(pProperty->GetName(), "Reserved:This") == 0)
        return "Object pointer to this object";
    return std::string();
}

std::string ZelPropertyContainer::GetFileFilter(ZelProperty* pProperty) const
{
    (void)pProperty;
    return std::string();
}

// PropagateChange asks this before it calls DoAction, so a subclass must override both for its
// push buttons to work.
bool ZelPropertyContainer::IsActionProperty(ZelProperty* pProperty) const
{
    (void)pProperty;
    return false;
}

bool ZelPropertyContainer::IsPropertyEnabled(ZelProperty* pProperty) const
{
    (void)pProperty;
    return true;
}

ZelProperty* ZelPropertyContainer::CreateProperty(const char* pName, uint32_t uiType, bool bPersistent)
{
    ZelProperty* pProperty = nullptr;
    if (uiType == ZEL_TYPE_INTERP_COLOR)
        pProperty = new ZelInterpColorProperty(pName, this, bPersistent);
    else
        pProperty = new ZelProperty(pName, this, uiType, bPersistent);
    if (!AddProperty(pProperty))
    {
        DeleteProperty(pProperty);
        return nullptr;
    }
    return pProperty;
}

ZelMultiProperty* ZelPropertyContainer::CreateMultiProperty(const char* pName,
                                                            const std::vector<std::string>& columnTemplates,
                                                            const std::vector<int32_t>& columnTypes, bool bPersistent)
{
    ZelMultiProperty* pTable = new ZelMultiProperty(pName, this, columnTemplates, columnTypes, bPersistent);
    if (!AddProperty(pTable))
    {
        DeleteProperty(pTable);
        return nullptr;
    }
    return pTable;
}

ZelMultiProperty* ZelPropertyContainer::CreateListProperty(const char* pName, uint32_t uiType, bool bPersistent)
{
    const std::string strName = pName != nullptr ? pName : "";
    // "Generation:Mode" has its last colon at index 10, so the segment is "Mode" and the column
    // template ":Mode %d". A name without a colon is used whole, and a null name gives ": %d".
    const size_t nColon = strName.rfind(':');
    const std::string strLast = nColon == std::string::npos ? strName : strName.substr(nColon + 1);
    return CreateMultiProperty(pName, {":" + strLast + " %d"}, {static_cast<int32_t>(uiType)}, bPersistent);
}

bool ZelPropertyContainer::MovePropertiesAfter(const ZelProperty* pAnchor, const std::vector<ZelProperty*>& properties)
{
    const auto isListed = [this](const ZelProperty* pProperty) {
        return std::find(m_vProperties.begin(), m_vProperties.end(), pProperty) != m_vProperties.end();
    };
    // An anchor among the moved properties would be skipped by the loop below, and the insertion
    // that hangs on it would not happen.
    if (!isListed(pAnchor) || std::find(properties.begin(), properties.end(), pAnchor) != properties.end())
        return false;
    // Every check comes before the new order is built, so a refusal leaves the list as it was.
    for (const ZelProperty* pProperty : properties)
    {
        if (!isListed(pProperty))
            return false;
    }
    // With the list A B C D, anchor A and properties {D, B}, A is copied, D and B are inserted
    // behind it, B is skipped, C is copied and D is skipped, giving A D B C. Each property must be
    // passed once, as the insertion takes the vector as it stands.
    std::vector<ZelProperty*> reordered;
    reordered.reserve(m_vProperties.size());
    for (ZelProperty* pProperty : m_vProperties)
    {
        if (std::find(properties.begin(), properties.end(), pProperty) != properties.end())
            continue;
        reordered.push_back(pProperty);
        if (pProperty == pAnchor)
            reordered.insert(reordered.end(), properties.begin(), properties.end());
    }
    m_vProperties.swap(reordered);
    return true;
}

ZelProperty* ZelPropertyContainer::FindProperty(const char* pName) const
{
    if (pName == nullptr)
        return nullptr;
    // AddProperty does not check names, so equal names can occur; the earliest in the list wins.
    for (ZelProperty* pProperty : m_vProperties)
    {
        if (std::strcmp(pProperty->GetName(), pName) == 0)
            return pProperty;
    }
    return nullptr;
}

bool ZelPropertyContainer::IsPropertyNameFree(const ZelProperty* pProperty, const char* pName) const
{
    if (pName == nullptr)
        return true;
    for (const ZelProperty* pOther : m_vProperties)
    {
        // The property itself is left out by pointer, so giving it the name it already has is
        // allowed.
        if (pOther != pProperty && std::strcmp(pOther->GetName(), pName) == 0)
            return false;
    }
    return true;
}

void ZelPropertyContainer::GetProperties(std::vector<ZelProperty*>& properties, bool bSorted) const
{
    // Sorting touches only the caller's copy; the container keeps its own order. The sort is
    // stable, so equal names stay in list order.
    properties = m_vProperties;
    if (bSorted)
    {
        // Byte-wise, so upper-case letters sort before lower-case ones.
        std::stable_sort(properties.begin(), properties.end(), [](const ZelProperty* a, const ZelProperty* b) {
            return std::strcmp(a->GetName(), b->GetName()) < 0;
        });
    }
}

// The need-update bit is not tested here, so an explicit call recomputes even when nothing is
// marked.
void ZelPropertyContainer::UpdateProperties()
{
    // Re-entry from a property read inside the recomputation is harmless.
    if (IsUpdating())
        return;
    m_uiContainerFlags |= kFlagUpdating;
    // The changed bits are still set while the hook runs, so it can ask which properties were
    // edited; they are cleared only afterwards.
    UpdateFromProperties();
    // Cleared after the recomputation, so edits made during it are absorbed.
    m_uiContainerFlags &= static_cast<uint8_t>(~kFlagNeedsUpdate);
    for (ZelProperty* pProperty : m_vProperties)
        pProperty->SetChanged(false);
    m_uiContainerFlags &= static_cast<uint8_t>(~kFlagUpdating);
}

// The kinds are tested one after another, so a combined notice of 5 (value and action) first marks
// the container and then runs the action.
void ZelPropertyContainer::PropagateChange(ZelPropertyContainer* pContainer, int nFlags, ZelProperty* pProperty)
{
    if ((nFlags & kChangeValue) != 0)
    {
        MarkDirty(pContainer);
        if (pProperty != nullptr)
            pProperty->SetChanged(true);
    }
    if ((nFlags & kChangeMark) != 0)
        MarkDirty(pContainer);
    if ((nFlags & kChangeAction) != 0 && pProperty != nullptr)
    {
        // The action runs on the property's own container, not on pContainer. The owner is null
        // while it is being destroyed, and then no action runs.
        ZelPropertyContainer* pOwner = pProperty->GetContainer();
        if (pOwner != nullptr && pOwner->IsActionProperty(pProperty))
        {
            pOwner->DoAction(pProperty);
            // The property is touched after DoAction, so an action must not delete the property
            // that started it. An action notice alone does not set the need-update bit.
            pProperty->SetChanged(true);
        }
    }
}

void ZelPropertyContainer::MarkDirty(ZelPropertyContainer* pContainer)
{
    if (pContainer != nullptr)
        pContainer->m_uiContainerFlags |= kFlagNeedsUpdate;
}

void ZelPropertyContainer::SetContainerFlagBits(uint8_t uiMask, bool bOn)
{
    // The mask may hold several bits; those outside it keep their state.
    if (bOn)
        m_uiContainerFlags |= uiMask;
    else
        m_uiContainerFlags &= static_cast<uint8_t>(~uiMask);
}

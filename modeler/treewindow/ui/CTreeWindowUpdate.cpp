// The window's properties: their slots and the property-bar rules; their
// update is the property update role's.
#include "treewindow/ui/CTreeWindow.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"

#include <algorithm>

// Links window properties and slot numbers in both directions and answers the property bar by
// slot. A slot is the position in m_vProperties and also the row in the property table, so the two
// must keep the same order. A property that is not the window's own gets slot -1: it is no action,
// counts as enabled, and takes its help from CTreeDocument.
ZelProperty* CTreeWindow::GetWindowProperty(int nSlot) const
{
    return (nSlot >= 0 && nSlot < static_cast<int>(m_vProperties.size())) ? m_vProperties[static_cast<size_t>(nSlot)]
                                                                           : nullptr;
}

int CTreeWindow::SlotOf(const ZelProperty* pProperty) const
{
    if (pProperty == nullptr)
        return -1;
    // Compares addresses, not names or values, so another property with equal content is not
    // found.
    const auto it = std::find(m_vProperties.begin(), m_vProperties.end(), pProperty);
    return it != m_vProperties.end() ? static_cast<int>(it - m_vProperties.begin()) : -1;
}

// --- update and actions: the property update role ------------------------------------------------

void CTreeWindow::UpdateFromProperties()
{
    m_propertyUpdate.Update();
}

void CTreeWindow::DoAction(ZelProperty* pProperty)
{
    // A foreign or null property is passed on as slot -1.
    m_propertyUpdate.DoAction(SlotOf(pProperty));
}

// --- the property bar ---------------------------------------------------------------------------

bool CTreeWindow::IsActionProperty(ZelProperty* pProperty) const
{
    const int nSlot = SlotOf(pProperty);
    // Checked against the table's size too, since SlotOf is bounded by the vector alone.
    return nSlot >= 0 && nSlot < kTreeWindowPropertyCount &&
           GetTreeWindowPropertyTable()[static_cast<size_t>(nSlot)].m_bAction;
}

bool CTreeWindow::IsPropertyEnabled(ZelProperty* pProperty) const
{
    const int nSlot = SlotOf(pProperty);
    if (nSlot < 0 || nSlot >= kTreeWindowPropertyCount)
        return true;
    return !GetTreeWindowPropertyTable()[static_cast<size_t>(nSlot)].m_bHidden;
}

std::string CTreeWindow::GetPropertyHelp(ZelProperty* pProperty) const
{
    const int nSlot = SlotOf(pProperty);
    if (nSlot >= 0 && nSlot < kTreeWindowPropertyCount)
    {
        const char* pHelp = GetTreeWindowPropertyTable()[static_cast<size_t>(nSlot)].m_pHelp;
        // An empty help text falls through to the base class. Rows need at least an empty string,
        // as the first character is read directly.
        if (pHelp[0] != '\0')
            return pHelp;
    }
    return CTreeDocument::GetPropertyHelp(pProperty);
}

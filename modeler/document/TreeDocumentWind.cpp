// The tree document's part in wind data files and the wind clipboard.

#include "document/TreeDocument.h"

#include "wind/CFan.h"

void CTreeDocument::WriteWindObject(CFan& fan, ZelMasterXMLInterface& xml)
{
    WriteObject(&fan, xml, 0, false);
}

bool CTreeDocument::ReadWindObject(CFan& fan, ZelMasterXMLInterface& xml)
{
    // The in-place reader reads a "Fan" into this model's wind object only.
    if (&fan != m_cTreeModel.GetFan())
        return false;
    ReadObject(xml, true, true, nullptr);
    return true;
}

// A generator's own members in model files, undo snapshots, the clipboard
// and templates.

#include "generation/CGenerator.h"

#include "HostServices.h"
#include "ZelMasterXMLInterface.h"

void CGenerator::WriteXml(ZelMasterXMLInterface& xml)
{
    xml.WriteBool("m_bHasDescendants", m_bHasDescendants);
    xml.WriteBool("m_bHandDrawn", m_bHandDrawn);
    m_linkRoles.WriteXml(xml);
    m_editorState.WriteXml(xml);
}

void CGenerator::ReadXml(ZelMasterXMLInterface& xml)
{
    // The document writes the level beside the generator's type.
    const int nLevel = xml.ReadInt("Level", -1);
    if (nLevel >= 0)
        SetLevel(nLevel);

    m_bHasDescendants = xml.ReadBool("m_bHasDescendants", m_bHasDescendants);
    m_bHandDrawn = xml.ReadBool("m_bHandDrawn", m_bHandDrawn);
    m_editorState.ReadCollapse(xml);

    // A pasted generator or a template is a new object in the graph: it
    // keeps the hand-drawn roles and link history it was constructed with.
    HostServices& host = GetHostServices();
    if ((host.IsApplyingUndo() || host.IsLoadingModelFile()))
        m_linkRoles.ReadXml(xml);

    m_editorState.ReadOrder(xml);
}

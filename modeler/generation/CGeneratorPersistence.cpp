// A generator's own members in model files, undo snapshots, the clipboard
// and templates.

#include "generation/CGenerator.h"

#include "ZelMasterXMLInterface.h"
#include "HostServices.h"

void CGenerator::WriteXml(ZelMasterXMLInterface& xml)
{
    xml.WriteBool("m_bHasDescendants", m_bHasDescendants);
    xml.WriteBool("m_bHandDrawn", m_bHandDrawn);
    xml.WriteBool("m_bHandDrawnTarget", m_bHandDrawnTarget);
    xml.WriteBool("m_bHandDrawnSource", m_bHandDrawnSource);
    xml.WriteBool("m_bEverBeenLinked", m_bEverBeenLinked);
    xml.WriteBool("m_bCollapsed", m_bCollapsed);
    xml.WriteBool("m_bHiddenByCollapse", m_bHiddenByCollapse);
    xml.WriteInt("m_eFadePolicy", m_eFadePolicy);
    xml.WriteInt("m_nOrderValue", m_nOrderValue);
}

void CGenerator::ReadXml(ZelMasterXMLInterface& xml)
{
    // The document writes the level beside the generator's type.
    const int nLevel = xml.ReadInt("Level", -1);
    if (nLevel >= 0)
        SetLevel(nLevel);

    m_bHasDescendants = xml.ReadBool("m_bHasDescendants", m_bHasDescendants);
    m_bHandDrawn = xml.ReadBool("m_bHandDrawn", m_bHandDrawn);
    m_bCollapsed = xml.ReadBool("m_bCollapsed", m_bCollapsed);
    m_bHiddenByCollapse = xml.ReadBool("m_bHiddenByCollapse", m_bHiddenByCollapse);
    // Any value is kept: the box of an unknown policy is drawn opaque.
    m_eFadePolicy = xml.ReadInt("m_eFadePolicy", m_eFadePolicy);

    // A pasted generator or a template is a new object in the graph: it
    // keeps the hand-drawn roles and link history it was constructed with.
    HostServices& host = GetHostServices();
    if ((host.IsApplyingUndo() || host.IsLoadingModelFile()))
    {
        m_bHandDrawnTarget = xml.ReadBool("m_bHandDrawnTarget", m_bHandDrawnTarget);
        m_bEverBeenLinked = xml.ReadBool("m_bEverBeenLinked", m_bEverBeenLinked);
        m_bHandDrawnSource = xml.ReadBool("m_bHandDrawnSource", m_bHandDrawnSource);
    }

    m_nOrderValue = xml.ReadInt("m_nOrderValue", m_nOrderValue);
}

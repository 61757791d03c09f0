/*
 * Stores the three role flags as named booleans and loads them back; both methods must use the
 * same names, and reading passes each flag's current value along with its name.
 */
#include "generation/GeneratorLinkRoles.h"

#include "ZelMasterXMLInterface.h"

void GeneratorLinkRoles::WriteXml(ZelMasterXMLInterface& xml) const
{
    xml.WriteBool("m_bHandDrawnTarget", m_bHandDrawnTarget);
    xml.WriteBool("m_bHandDrawnSource", m_bHandDrawnSource);
    xml.WriteBool("m_bEverBeenLinked", m_bEverBeenLinked);
}

void GeneratorLinkRoles::ReadXml(ZelMasterXMLInterface& xml)
{
    m_bHandDrawnTarget = xml.ReadBool("m_bHandDrawnTarget", m_bHandDrawnTarget);
    m_bEverBeenLinked = xml.ReadBool("m_bEverBeenLinked", m_bEverBeenLinked);
    m_bHandDrawnSource = xml.ReadBool("m_bHandDrawnSource", m_bHandDrawnSource);
}

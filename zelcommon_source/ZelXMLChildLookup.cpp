#include "ZelXMLChildLookup.h"

#include <cstring>

namespace
{
bool NameIs(const pugi::xml_node& node, const char* name)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}
} // namespace

uint32_t ZelXMLChildLookup::NameHash(const char* name)
{
    uint32_t h = 0;
    for (const char* p = name; *p != '\0'; ++p)
        h = h * 31u + static_cast<unsigned char>(*p);
    return h;
}

pugi::xml_node ZelXMLChildLookup::Find(const pugi::xml_node& parent, const char* name)
{
    if (!IsFor(parent))
    {
        m_xParent = parent;
        m_xLastFound = pugi::xml_node();
        m_uiFoundMask = 0;
        m_bTable = false;
        m_bValid = true;
    }
    const uint32_t uiHash = NameHash(name);
    const uint64_t uiBit = BitOf(uiHash);

    // In document order the wanted element follows the last one found; it
    // is the first of its name unless a name before it shares the bit.
    const pugi::xml_node next = m_xLastFound ? m_xLastFound.next_sibling() : parent.first_child();
    if (next && (m_uiFoundMask & uiBit) == 0 && NameIs(next, name))
    {
        m_xLastFound = next;
        m_uiFoundMask |= uiBit;
        return next;
    }
    if (!m_bTable)
        PrepareTable();
    return FindInTable(uiHash, name);
}

void ZelXMLChildLookup::PrepareTable()
{
    m_vTable.clear();
    uint64_t uiMask = 0;
    for (pugi::xml_node n = m_xParent.first_child(); n; n = n.next_sibling())
    {
        if (n.type() != pugi::node_element)
            continue;
        const uint32_t uiHash = NameHash(n.name());
        uiMask |= BitOf(uiHash);
        m_vTable.push_back(Entry{uiHash, uiMask, n});
    }
    m_bTable = true;
}

pugi::xml_node ZelXMLChildLookup::FindInTable(uint32_t uiHash, const char* name)
{
    for (const Entry& entry : m_vTable)
    {
        if (entry.m_uiHash != uiHash || std::strcmp(entry.m_xNode.name(), name) != 0)
            continue;
        // The next in-order read starts after this one, knowing the names
        // before it.
        m_xLastFound = entry.m_xNode;
        m_uiFoundMask = entry.m_uiPrefixMask;
        return entry.m_xNode;
    }
    return pugi::xml_node();
}

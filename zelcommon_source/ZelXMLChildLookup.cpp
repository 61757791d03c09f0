#include "ZelXMLChildLookup.h"

#include <cstring>

namespace
{
bool NameIs(const pugi::xml_node& node, const char* name)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}
} // namespace

uint64_t ZelXMLChildLookup::NameBit(const char* name)
{
    uint32_t h = 0;
    for (const char* p = name; *p != '\0'; ++p)
        h = h * 31u + static_cast<unsigned char>(*p);
    return uint64_t(1) << ((h ^ (h >> 6) ^ (h >> 12)) & 63u);
}

pugi::xml_node ZelXMLChildLookup::Find(const pugi::xml_node& parent, const char* name)
{
    if (!IsFor(parent))
    {
        m_xParent = parent;
        m_xLastFound = pugi::xml_node();
        m_xSeenEnd = pugi::xml_node();
        m_uiFoundMask = 0;
        m_uiSeenMask = 0;
        m_bSeenAll = false;
        m_bValid = true;
    }
    const uint64_t uiBit = NameBit(name);

    // In document order the wanted element follows the last one found; it
    // is the first of its name unless a name before it shares the bit.
    const pugi::xml_node next = m_xLastFound ? m_xLastFound.next_sibling() : parent.first_child();
    if (next && (m_uiFoundMask & uiBit) == 0 && NameIs(next, name))
    {
        const bool bAtSeenEnd = m_xLastFound == m_xSeenEnd;
        m_xLastFound = next;
        m_uiFoundMask |= uiBit;
        if (bAtSeenEnd)
        {
            m_xSeenEnd = next;
            m_uiSeenMask |= uiBit;
        }
        return next;
    }

    if ((m_uiSeenMask & uiBit) != 0)
    {
        if (const pugi::xml_node found = FindSeen(name))
            return found;
    }
    return m_bSeenAll ? pugi::xml_node() : FindUnseen(name);
}

pugi::xml_node ZelXMLChildLookup::FindSeen(const char* name)
{
    for (pugi::xml_node n = m_xParent.first_child(); n; n = n.next_sibling())
    {
        if (NameIs(n, name))
        {
            // The names of all seen children: more than those up to n, which
            // only sends a later in-order read the long way.
            m_xLastFound = n;
            m_uiFoundMask = m_uiSeenMask;
            return n;
        }
        if (n == m_xSeenEnd)
            break;
    }
    return pugi::xml_node();
}

pugi::xml_node ZelXMLChildLookup::FindUnseen(const char* name)
{
    pugi::xml_node n = m_xSeenEnd ? m_xSeenEnd.next_sibling() : m_xParent.first_child();
    for (; n; n = n.next_sibling())
    {
        m_xSeenEnd = n;
        m_uiSeenMask |= NameBit(n.name());
        if (NameIs(n, name))
        {
            m_xLastFound = n;
            m_uiFoundMask = m_uiSeenMask;
            return n;
        }
    }
    m_bSeenAll = true;
    return pugi::xml_node();
}

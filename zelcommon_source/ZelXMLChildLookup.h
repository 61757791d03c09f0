#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <vector>

// Finds the first child element of a name below one parent, remembering
// what earlier look-ups under the same parent saw. Readers ask for a
// parent's values mostly in document order: the child after the last one
// found is tried first, so reading in order costs one comparison a value.
// The first read out of order prepares a table of the parent's children
// (one hash of each name); from then on a look-up compares hashes and only
// a matching name's text, and a name no child bears is known absent.
//
// The memory holds node handles: Reset() whenever the document changes.
class ZelXMLChildLookup
{
public:
    pugi::xml_node Find(const pugi::xml_node& parent, const char* name);
    // Forgets everything; cheap, as every write of the document calls it.
    void Reset() { m_bValid = false; }
    bool IsFor(const pugi::xml_node& parent) const { return m_bValid && m_xParent == parent; }

private:
    struct Entry
    {
        uint32_t m_uiHash;
        uint64_t m_uiPrefixMask; // bits of the names of the children up to this one
        pugi::xml_node m_xNode;
    };

    static uint32_t NameHash(const char* name);
    // One bit per name, from its hash; equal names share the bit, so a
    // clear bit proves a name absent from a run.
    static uint64_t BitOf(uint32_t uiHash) { return uint64_t(1) << ((uiHash ^ (uiHash >> 6) ^ (uiHash >> 12)) & 63u); }
    void PrepareTable();
    pugi::xml_node FindInTable(uint32_t uiHash, const char* name);

    pugi::xml_node m_xParent;
    pugi::xml_node m_xLastFound; // null: before the first child
    uint64_t m_uiFoundMask = 0;  // bits of (at least) the names up to m_xLastFound
    // The parent's element children in order; kept (not freed) between
    // parents, so preparing it allocates nothing once it has grown.
    std::vector<Entry> m_vTable;
    bool m_bTable = false;  // m_vTable holds this parent's children
    bool m_bValid = false; // false: remembers nothing
};

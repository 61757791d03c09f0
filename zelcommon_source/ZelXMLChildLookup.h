#pragma once

#include <pugixml.hpp>

#include <cstdint>

// Finds the first child element of a name below one parent, remembering
// what earlier look-ups under the same parent saw. Readers ask for a
// parent's values mostly in document order: the child after the last one
// found is tried first, so reading in order costs one comparison a value,
// and a name that no child bears is known absent once the children have
// been seen. Any other order still finds the first element of the name.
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
    // One bit per name, from a hash of its characters; equal names share
    // the bit, so a clear bit proves a name absent from a run.
    static uint64_t NameBit(const char* name);
    // The first match at or before m_xSeenEnd, from the first child on.
    pugi::xml_node FindSeen(const char* name);
    pugi::xml_node FindUnseen(const char* name);

    pugi::xml_node m_xParent;
    pugi::xml_node m_xLastFound; // null: before the first child
    pugi::xml_node m_xSeenEnd;   // the children up to here have been seen; null: none
    uint64_t m_uiFoundMask = 0;  // bits of (at least) the names up to m_xLastFound
    uint64_t m_uiSeenMask = 0;   // bits of the names up to m_xSeenEnd
    bool m_bSeenAll = false;
    bool m_bValid = false; // false: remembers nothing
};

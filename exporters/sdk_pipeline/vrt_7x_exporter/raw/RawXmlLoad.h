#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// Material ID -> position in the tree's materials list. An ID the map does
// not hold stands for position 0.
using RawMaterialIndexMap = std::map<int32_t, uint32_t>;

uint32_t RawMaterialIndex(const RawMaterialIndexMap& mapIndices, int32_t nMaterialID);

// What one XML load shares between its sections: the material index map and
// the bound on counts. A count that breaks the bound stops the load; the
// first such fault is kept for the console.
class CRawXmlLoad
{
public:
    // nFileBytes: the size of the raw tree file; no list in it can hold
    // more entries than it has bytes.
    explicit CRawXmlLoad(int64_t nFileBytes);

    RawMaterialIndexMap m_mapMaterialIndices;

    // The element's "Count" (0 when absent) into nCount; false, noted, when
    // it exceeds the file's size. A negative count reads as 0.
    bool ReadCount(const pugi::xml_node& element, int& nCount);
    // The same for a list that holds its count of entries, however few
    // values its text gives (the rest keep their defaults). Every entry of
    // every such list takes one byte of the file's size, so all the lists of
    // a load together stay within what the file could fill: false, noted,
    // when this count would pass that.
    bool ReadListCount(const pugi::xml_node& element, int& nCount);
    // What to reserve for nCount child elements named strEntry that are
    // appended as read: no more than the file has room for.
    size_t EntriesToReserve(int nCount, const char* strEntry) const;
    // Notes a fault of its own; the first one is kept.
    void Fail(const std::string& strFault);
    bool Failed() const { return !m_strFault.empty(); }
    const std::string& Fault() const { return m_strFault; }

private:
    int64_t     m_nFileBytes;
    int64_t     m_nListEntriesLeft;
    std::string m_strFault;
};

#pragma once

#include "node/PropertyTemplateRecord.h"

#include <atomic>
#include <vector>

// Which row the first multi-material group of a generator's nodes chose,
// for the groups after it that reuse that row. The first group is found
// when the generator derives its properties; the row is the one of the node
// filled last. Each filling works on its own copy of the row, so parallel
// fillings do not race.
//
// Threads: the row is read and written by the fillings on compute workers.
class MaterialRowMemory
{
public:
    int GetFirstMaterialGroup() const { return m_nFirstMaterialGroup; }
    void SetFirstMaterialGroup(int nIndex) { m_nFirstMaterialGroup = nIndex; }
    int GetChosenMaterialRow() const { return m_nChosenMaterialRow.load(std::memory_order_relaxed); }
    void SetChosenMaterialRow(int nRow) { m_nChosenMaterialRow.store(nRow, std::memory_order_relaxed); }
    // True when filling a node may take the row the node filled before it
    // chose: a material group comes before the first one, so the fillings of
    // its nodes depend on their order.
    bool CarriesMaterialRowAcrossNodes(const std::vector<PropertyTemplateRecord>& descriptors) const;

private:
    int m_nFirstMaterialGroup = 0;
    std::atomic<int> m_nChosenMaterialRow{-1};
};

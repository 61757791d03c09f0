#pragma once

#include "MaterialComparator.h"

#include "Core/Map.h"

#include <atomic>
#include <cstdint>

namespace VerdaxionExporter
{
// Key order of the material-ordering map: Less of the comparator in force.
// The comparator is process-wide; every tree of a run sets the same one from
// its own worker thread, hence the atomic.
class CMaterialOrder
{
public:
    static void SetComparator(const CMaterialComparator* pCompare);
    static const CMaterialComparator* GetComparator();

    // Without a comparator in force (a programming error, asserted) no
    // material orders before another.
    bool operator()(const SRawMaterial* pFirst, const SRawMaterial* pSecond) const;

private:
    static std::atomic<const CMaterialComparator*> m_pCompare;
};

// Materials, held by address in the list being ordered, to an index. Two
// materials that neither orders before the other are one key.
typedef Verdaxion::CMap<SRawMaterial*, uint32_t, CMaterialOrder> CMaterialOrderMap;
} // namespace VerdaxionExporter

/*
 * Holds one process-wide pointer to a comparator and orders the keys of the material map through
 * it.
 */
#include "MaterialOrder.h"

#include "Core/CoreAssert.h"

namespace VerdaxionExporter
{
std::atomic<const CMaterialComparator*> CMaterialOrder::m_pCompare{nullptr};

void CMaterialOrder::SetComparator(const CMaterialComparator* pCompare)
{
    // The release store pairs with the acquire load in GetComparator, so a thread that sees the
    // pointer also sees the comparator's contents. Just the address is kept, so the comparator
    // must outlive its use here.
    m_pCompare.store(pCompare, std::memory_order_release);
}

const CMaterialComparator* CMaterialOrder::GetComparator()
{
    return m_pCompare.load(std::memory_order_acquire);
}

bool CMaterialOrder::operator()(const SRawMaterial* pFirst, const SRawMaterial* pSecond) const
{
    const CMaterialComparator* pCompare = GetComparator();
    if (!CORE_ASSERT(pCompare != nullptr, "m_pCompare != NULL"))
        return false;
    return pCompare->Less(*pFirst, *pSecond);
}
} // namespace VerdaxionExporter

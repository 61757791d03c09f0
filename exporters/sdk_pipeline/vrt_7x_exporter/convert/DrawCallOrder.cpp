#include "convert/DrawCallOrder.h"

#include <algorithm>
#include <vector>

namespace Verdaxion
{

namespace
{

// A draw call's slot in the rank table; a call without a state (-1) has one too.
size_t Slot(const SDrawCall& sDrawCall)
{
    return size_t(std::max(sDrawCall.m_nRenderStateIndex, -1) + 1);
}

} // namespace

void OrderDrawCallsByLowestLod(STreeData70& sTree)
{
    std::vector<int> vRank;
    int nRanked = 0;
    for (auto itLod = sTree.m_vLods.rbegin( ); itLod != sTree.m_vLods.rend( ); ++itLod)
        for (const SDrawCall& sDrawCall : itLod->m_vDrawCalls)
        {
            const size_t uiSlot = Slot(sDrawCall);
            if (uiSlot >= vRank.size( ))
                vRank.resize(uiSlot + 1, -1);
            if (vRank[uiSlot] < 0)
                vRank[uiSlot] = nRanked++;
        }

    // A stable sort keeps the draw calls of one state in their order.
    for (SLod& sLod : sTree.m_vLods)
        std::stable_sort(sLod.m_vDrawCalls.begin( ), sLod.m_vDrawCalls.end( ),
            [&vRank](const SDrawCall& a, const SDrawCall& b) { return vRank[Slot(a)] < vRank[Slot(b)]; });
}

} // namespace Verdaxion

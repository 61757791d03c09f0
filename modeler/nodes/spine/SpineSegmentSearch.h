#pragma once

#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpineVertex.h"

#include <cstdint>
#include <vector>

class PlacementContext;

// Where a percent along a spine node's level-0 spine falls: the part a child
// there sits on, and the segment of a part that holds it. Reads the levels
// it is given; they must outlive the search.
class SpineSegmentSearch
{
public:
    // bWelding: the node welds, so the points inside the parent may be out
    // of order (as they are once level 0 is welded).
    SpineSegmentSearch(const std::vector<SpineLod>& lods, bool bBifurcated, float fBifurcationPercent, bool bWelding);

    // The level-0 samples of a part (before growth trimming with
    // bFullSpine); null without level 0 or that part.
    const std::vector<SpineVertex>* PartSpine(int nPart, bool bFullSpine) const;
    // 0, or the fork that bit 0 of uiSide picks when the spine bifurcates
    // before fX.
    int ChoosePart(float fX, uint32_t uiSide) const;
    // The segment of part nPart holding fX: the later and earlier bracketing
    // points (and their indices), the fraction between them and, when
    // pSegment is given, its earlier index and the distance from that point.
    bool FindSegment(float fX, const SpineVertex*& pLater, const SpineVertex*& pEarlier, float& fFraction,
                     PlacementContext* pSegment, int nPart, int& nLater, int& nEarlier, bool bFullSpine) const;

private:
    const std::vector<SpineLod>& m_lods;
    bool m_bBifurcated;
    float m_fBifurcationPercent;
    bool m_bWelding;
};

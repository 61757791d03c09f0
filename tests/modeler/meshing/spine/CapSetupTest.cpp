// The cap decision of one part on a two-point spine whose end ring of radius
// 0.5 is followed by the ring reserved for a cap border: which parts get a
// cap, when the reserved ring goes, and how many rings the cap gets.

#include "meshing/spine/CapSetup.h"
#include "meshing/spine/Cap.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// Runs the cap decision on a small hand-made branch end and checks whether a cap results, how many
// vertices the skin keeps and how many rings the cap is given. Each case builds a fresh EndRing,
// changes a few settings or inputs and calls Decide, which may shorten the skin and sets or clears
// the cap pointer. The constant is the number of vertices in one ring, so a skin of 15 still has
// its reserved ring and one of 10 has lost it.
constexpr int32_t kRing = 5;

// Vertices 0-4 belong to the first spine point and 5-9 to the second; 10-14 are the reserved ring,
// which no spine point refers to. The defaults set here yield a cap, so a case only has to change
// what it is about.
struct EndRing
{
    EndRing()
    {
        spine.resize(2);
        EXPECT_TRUE(skin.ResizeVertices(3 * kRing)); // two rings and the reserved one
        for (int32_t i = 0; i < 2; ++i)
        {
            SpineVertex& point = spine[static_cast<size_t>(i)];
            point.m_vPosition = ZelVector3(0.0f, 0.0f, static_cast<float>(i));
            point.m_mFrame.SetIdentity();
            point.m_nFirstRingVertex = i * kRing;
            point.m_nRingVertexCount = kRing;
            for (int32_t j = 0; j < kRing; ++j)
            {
                // Dividing by kRing - 1 puts the last vertex at a full turn, on top of the first:
                // five vertices make four sides and a seam duplicate.
                const float a = 6.2831853f * static_cast<float>(j) / static_cast<float>(kRing - 1);
                ZelVector3(0.5f * std::cos(a), 0.5f * std::sin(a), static_cast<float>(i))
                    .Store(skin.GetVertices()[i * kRing + j].m_afPosition);
            }
        }
        // An end radius of 0.5 on a start radius of 0.5 reads as the radius
        // property, 1; a fixed count of three cap segments.
        settings.m_bCap = true;
        settings.m_fCapBranchRadius = 1.0f;
        settings.m_nSegmentsStyle = 1;
        settings.m_nCapSegments = 3;
        settings.m_fCapSegmentsMultiplier = 1.0f;
        settings.m_fCapBorder = 0.1f;
        input.m_fStartRadius = 0.5f;
        input.m_bHasBasis = true;
        input.m_fBasisRadius = 0.5f;
    }
    void Decide() { CapSetup::Decide(settings, input, spine, &skin, pCap); }

    SpineMeshSettings settings;
    CapSetupInput input;
    std::vector<SpineVertex> spine;
    NodeSkin skin;
    std::unique_ptr<Cap> pCap;
};

TEST(CapSetup, OnlyTheSpinesEndGetsACapAndTheReservedRingGoesWithoutABorder)
{
    struct Case
    {
        const char* pWhat;
        bool bCaps;
        int nPart;
        bool bForked;
        bool bBasis;
        float fBasisRadius;
        float fThreshold;
        float fBorder;
        bool bCap;
        uint32_t uiVertices;
    };
    // Part 0 can be capped only when the node is not forked, and a later part only when it is. The
    // two refusals differ: a forked node's part 0 loses the reserved ring, while part 1 of an
    // unforked node keeps it, as does a part with caps off. The end's radius property is 1, so a
    // basis of 1.5 refuses the cap, yet with a threshold of 0.6 even a basis of 2 lets it through.
    const Case cases[] = {
        {"caps off", false, 0, false, true, 0.5f, 0.0f, 0.1f, false, 15},
        {"the spine of a forked node", true, 0, true, true, 0.5f, 0.0f, 0.1f, false, 10},
        {"a fork of an unforked node", true, 1, false, true, 0.5f, 0.0f, 0.1f, false, 15},
        {"a fork of a forked node", true, 2, true, true, 0.5f, 0.0f, 0.1f, true, 15},
        {"without a basis", true, 0, false, false, 0.5f, 0.0f, 0.1f, false, 10},
        {"an end smaller than the basis", true, 0, false, true, 1.5f, 0.0f, 0.1f, false, 10},
        {"the threshold lowers the bar", true, 0, false, true, 2.0f, 0.6f, 0.1f, true, 15},
        {"a cap without a border", true, 0, false, true, 0.5f, 0.0f, 0.0f, true, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        EndRing end;
        end.settings.m_bCap = c.bCaps;
        end.settings.m_fLodCapThreshold = c.fThreshold;
        end.settings.m_fCapBorder = c.fBorder;
        end.input.m_nPart = c.nPart;
        end.input.m_bForked = c.bForked;
        end.input.m_bHasBasis = c.bBasis;
        end.input.m_fBasisRadius = c.fBasisRadius;
        // Starting from an existing cap makes the refusing cases prove that Decide clears it, and
        // not merely that it creates none.
        end.pCap = std::make_unique<Cap>(); // a cap from an earlier compute
        end.Decide();
        EXPECT_EQ(c.bCap, end.pCap != nullptr);
        EXPECT_EQ(c.uiVertices, end.skin.GetVertexCount());
        if (end.pCap)
        {
            // The cap holds a plain pointer into the spine vector, so the vector must not
            // reallocate while the cap is in use.
            EXPECT_EQ(&end.spine.back(), end.pCap->m_pSpineVertex);
        }
    }
}

TEST(CapSetup, RingCountsFollowTheSegmentsAndLeaveAtLeastRimAndCentre)
{
    struct Case
    {
        const char* pWhat;
        int32_t nStyle;
        float fSegments; // per unit of start radius, or the fixed count
        float fMultiplier;
        float fSizeScalar;
        int32_t nRings;
    };
    // A fixed count of n segments gives n + 1 rings, so 3 gives 4. Under style 0, halving the size
    // scalar doubles the segments from 2 to 4, and so moves the rings from 3 to 5. Two rings are
    // the floor, even with no segments at all.
    const Case cases[] = {
        {"a fixed count", 1, 3.0f, 1.0f, 1.0f, 4},
        {"a fixed count of the other fixed style", 3, 5.0f, 1.0f, 1.0f, 6},
        {"by the start radius", 0, 8.0f, 1.0f, 1.0f, 3},
        {"by the start radius of a scaled node", 0, 8.0f, 1.0f, 0.5f, 5},
        {"a multiplier below two rings", 1, 3.0f, 0.5f, 1.0f, 2},
        {"no segments", 1, 0.0f, 1.0f, 1.0f, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        EndRing end;
        end.settings.m_nSegmentsStyle = c.nStyle;
        // The one number fills both the whole and the fractional setting, so a case need not know
        // which of them its style reads.
        end.settings.m_nCapSegments = static_cast<int32_t>(c.fSegments);
        end.settings.m_fCapSegments = c.fSegments;
        end.settings.m_fCapSegmentsMultiplier = c.fMultiplier;
        end.input.m_fSizeScalar = c.fSizeScalar;
        end.Decide();
        ASSERT_NE(nullptr, end.pCap);
        EXPECT_EQ(c.nRings, end.pCap->m_nRingCount);
    }
}
} // namespace

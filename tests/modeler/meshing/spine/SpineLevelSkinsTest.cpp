// The last stages on a compute's level skins: frond size across levels,
// next-level positions of caps and end rings, and the sink.

#include "ZelBox.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/SpineLevelSkins.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
ZelVector3 At(const float* p)
{
    return ZelVector3::Load(p);
}

// Compares by a single distance, so an error along any axis counts, and prints the actual point
// because the distance alone would not say which way it went wrong.
void ExpectNear(const ZelVector3& expected, const ZelVector3& actual, const std::string& strWhat)
{
    EXPECT_NEAR(0.0f, Distance(expected, actual), 1e-5f)
        << strWhat << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// n vertices at (i, 0, 0) + vOffset, next-level positions 10 units above,
// occlusion slots holding vPivot.
std::unique_ptr<NodeSkin> MakeSkin(uint32_t n, const ZelVector3& vOffset, const ZelVector3& vPivot = ZelVector3())
{
    auto pSkin = std::make_unique<NodeSkin>();
    pSkin->ResizeVertices(n);
    for (uint32_t i = 0; i < n; ++i)
    {
        NodeSkinVertex& vertex = pSkin->GetVertices()[i];
        // Both records are reset before filling, so only the positions and the occlusion slots
        // written here differ from a default record.
        vertex = NodeSkinVertex();
        const ZelVector3 v = ZelVector3(static_cast<float>(i), 0.0f, 0.0f) + vOffset;
        v.Store(vertex.m_afPosition);
        (v + ZelVector3(0.0f, 0.0f, 10.0f)).Store(vertex.m_afLodPosition);
        NodeSkinVertexExtra& extra = pSkin->GetExtras()[i];
        extra = NodeSkinVertexExtra();
        vPivot.Store(extra.m_afAmbientOcclusion);
        // A start value other than 1, so that the 1 ExpectConsumed looks for can only come from
        // the stage under test and not from this setup.
        extra.m_afAmbientOcclusion[3] = 0.25f;
    }
    return pSkin;
}

// Occlusion consumed without pending records: unoccluded.
void ExpectConsumed(const NodeSkin& skin, const std::string& strWhat)
{
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        // In the frond test this slot starts as the pivot's x of 1, so a stage that scaled the
        // vertices but left the pivot behind would fail here.
        EXPECT_EQ(0.0f, skin.GetExtras()[i].m_afAmbientOcclusion[0]) << strWhat << " " << i;
        EXPECT_EQ(1.0f, skin.GetExtras()[i].m_afAmbientOcclusion[3]) << strWhat << " " << i;
    }
}
} // namespace

// A frond vertex at (3, 0, 0) with its next-level position at (3, 0, 10),
// its row's spine point (1, 0, 0) in the occlusion slots, scaled by 2 and
// the next level by 3.
TEST(SpineLevelSkins, FrondsScaleAboutTheirRowsSpinePoint)
{
    struct Case
    {
        const char* pName;
        bool bLeafStyle;
        bool bMesh; // the frond-mesh skin, else the strip
        ZelVector3 vPosition;
        ZelVector3 vLodPosition;
    };
    // Scaling is pivot + (vertex - pivot) * scale. For the strip that gives 1 + (3 - 1) * 2 = 5,
    // and 1 + (3 - 1) * 3 = 7 at the next level, with z going from 10 to 30. In the leaf-style
    // strip the vertex is moved back as well, to 3 - 10 = -7, giving -9 + 2 * 2 = -5 and -9 + 2 *
    // 3 = -3. The leaf-style mesh is plain 3 * 2 = 6 and 3 * 3 = 9.
    const Case cases[] = {
        {"strip", false, false, {5.0f, 0.0f, 0.0f}, {7.0f, 0.0f, 30.0f}},
        // Back from the anchor at (10, 0, 0) first: the pivot is (-9, 0, 0).
        {"leaf-style strip", true, false, {-5.0f, 0.0f, 0.0f}, {-3.0f, 0.0f, 30.0f}},
        {"mesh", false, true, {5.0f, 0.0f, 0.0f}, {7.0f, 0.0f, 30.0f}},
        // About the origin.
        {"leaf-style mesh", true, true, {6.0f, 0.0f, 0.0f}, {9.0f, 0.0f, 30.0f}},
    };
    for (const Case& c : cases)
    {
        SpinePart part;
        // A reference to the part's own pointer, so the skin assigned next lands in the part. The
        // other frond skin stays null, and ScaleFronds has to cope with that.
        std::unique_ptr<NodeSkin>& pSkin = c.bMesh ? part.m_pFrondMeshSkin : part.m_pFrondSkin;
        pSkin = MakeSkin(4, ZelVector3(0.0f, 0.0f, 0.0f), ZelVector3(1.0f, 0.0f, 0.0f));
        // Every case gets the same anchor, but only the leaf-style strip's expected values depend
        // on it; the other three show that it is ignored there.
        pSkin->SetAnchor(ZelVector3(10.0f, 0.0f, 0.0f), false);
        SpineLevelSkins::ScaleFronds(part, 2.0f, 3.0f, c.bLeafStyle, false);
        ExpectNear(c.vPosition, At(pSkin->GetVertices()[3].m_afPosition), c.pName);
        ExpectNear(c.vLodPosition, At(pSkin->GetVertices()[3].m_afLodPosition), std::string(c.pName) + " next");
        ExpectConsumed(*pSkin, c.pName);
    }
}

// Level 0's cap (three vertices) on the end point (0, 0, 9) whose ring
// starts at branch vertex 2; what level 1 holds decides where the cap and the
// end ring go at the next level. The last level has no next level.
TEST(SpineLevelSkins, NextLevelPositionsFollowWhatTheNextLevelDrops)
{
    struct Case
    {
        const char* pName;
        bool bNextPart;
        bool bNextCap;
        bool bNextBranch;
        // True when the vertices collapse onto the end point at the next level, false when their
        // next-level position is their own position.
        bool bCapToEnd;
        bool bRingToEnd;
    };
    // A missing part collapses the cap but not the end ring; only a level marked as having no
    // branch collapses the ring. That mark also outweighs a cap the next level still holds, as the
    // last case shows.
    const Case cases[] = {
        {"the next level keeps both", true, true, true, false, false},
        {"the next level drops the cap", true, false, true, true, false},
        {"the next level lacks the part", false, false, true, true, false},
        {"the next level drops the branch", true, true, false, true, true},
    };
    for (const Case& c : cases)
    {
        std::vector<SpineLod> lods(2);
        // Declared outside the loop because each cap is given the address of its entry, which must
        // still be valid when the next-level positions are set.
        SpineVertex aEnds[2];
        for (int n = 0; n < 2; ++n)
        {
            // Leaves level 1's slot null, which is why the last level is tested for a part before
            // its checks further down.
            if (n == 1 && !c.bNextPart)
                continue;
            auto pPart = std::make_unique<SpinePart>();
            pPart->m_pBranchSkin = MakeSkin(4, ZelVector3());
            aEnds[n].m_vPosition = ZelVector3(0.0f, 0.0f, 9.0f);
            aEnds[n].m_nFirstRingVertex = 2;
            if (n == 0 || c.bNextCap)
            {
                pPart->m_pCap = std::make_unique<Cap>();
                pPart->m_pCap->m_pSpineVertex = &aEnds[n];
                // The offset keeps the three possible results apart: a cap vertex sits at (i, 5,
                // 0), starts with a next-level position of (i, 5, 10) and collapses to (0, 0, 9).
                pPart->m_pCap->m_sSkin = *MakeSkin(3, ZelVector3(0.0f, 5.0f, 0.0f));
            }
            lods[static_cast<size_t>(n)].m_apParts[0] = std::move(pPart);
        }
        // Level 1's part keeps its branch skin even when this is set, so the outcome hangs on the
        // level's flag and not on whether a skin exists.
        lods[1].m_bNoBranch = !c.bNextBranch;
        SpineLevelSkins::SetNextLevelPositions(lods, 1, false);

        const SpinePart& first = *lods[0].m_apParts[0];
        const ZelVector3 vEnd = aEnds[0].m_vPosition;
        for (uint32_t i = 0; i < 3; ++i)
            ExpectNear(c.bCapToEnd ? vEnd : At(first.m_pCap->m_sSkin.GetVertices()[i].m_afPosition),
                       At(first.m_pCap->m_sSkin.GetVertices()[i].m_afLodPosition),
                       std::string(c.pName) + ", cap " + std::to_string(i));
        // The vertices before the end ring keep their next-level positions.
        for (uint32_t i = 0; i < 4; ++i)
        {
            const ZelVector3 vPosition = At(first.m_pBranchSkin->GetVertices()[i].m_afPosition);
            // Vertices 2 and 3 belong to the end ring, which starts at vertex 2. Untouched ones
            // still show the 10 units MakeSkin added, so a ring start that is off by one fails on
            // vertex 1 or 2.
            const ZelVector3 vExpected =
                i < 2 ? vPosition + ZelVector3(0.0f, 0.0f, 10.0f) : (c.bRingToEnd ? vEnd : vPosition);
            ExpectNear(vExpected, At(first.m_pBranchSkin->GetVertices()[i].m_afLodPosition),
                       std::string(c.pName) + ", branch " + std::to_string(i));
        }
        ExpectConsumed(*first.m_pBranchSkin, c.pName);
        if (const SpinePart* pLast = lods[1].m_apParts[0].get())
        {
            // With no level after it, the cap's next-level position must equal its position,
            // replacing the one MakeSkin put 10 units above.
            if (pLast->m_pCap)
                ExpectNear(At(pLast->m_pCap->m_sSkin.GetVertices()[0].m_afPosition),
                           At(pLast->m_pCap->m_sSkin.GetVertices()[0].m_afLodPosition),
                           std::string(c.pName) + ", last level's cap");
            ExpectConsumed(*pLast->m_pBranchSkin, c.pName);
        }
    }
}

// Two levels whose parts hold every skin kind; level 0's second main-part
// point faces +z. A positive sink moves everything down into the parent.
TEST(SpineLevelSkins, SinkMovesEverySkinOfTheVisitedPartsAndTheBox)
{
    struct Case
    {
        const char* pName;
        float fSink;
        // The direction is taken from the second point, so a part with a single point has none and
        // nothing moves, even with a sink of 0.5.
        size_t nMainPoints;
        float fShift; // along -z
    };
    const Case cases[] = {
        {"sunk", 0.5f, 2, 0.5f},
        {"raised", -0.25f, 2, -0.25f},
        {"no sink", 0.0f, 2, 0.0f},
        {"a single point", 0.5f, 1, 0.0f},
    };
    for (const Case& c : cases)
    {
        std::vector<SpineLod> lods(2);
        for (SpineLod& lod : lods)
        {
            for (int p = 0; p < 2; ++p)
            {
                auto pPart = std::make_unique<SpinePart>();
                pPart->m_vSpine.resize(c.nMainPoints);
                // Identity frames make the facing direction +z, so a sink of 0.5 shows up as a
                // plain shift of -0.5 in z.
                for (SpineVertex& point : pPart->m_vSpine)
                    point.m_mFrame.SetIdentity();
                pPart->m_pBranchSkin = MakeSkin(2, ZelVector3());
                pPart->m_pFrondSkin = MakeSkin(2, ZelVector3());
                pPart->m_pFrondMeshSkin = MakeSkin(2, ZelVector3());
                pPart->m_pCap = std::make_unique<Cap>();
                pPart->m_pCap->m_sSkin = *MakeSkin(2, ZelVector3());
                lod.m_apParts[p] = std::move(pPart);
            }
        }
        ZelBox bounds(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
        // The count of 1 limits the move to part 0 of each level; part 1 is filled in the same way
        // to show that it stays put.
        SpineLevelSkins::ApplySink(c.fSink, lods, 1, bounds);

        const ZelVector3 vShift(0.0f, 0.0f, -c.fShift);
        for (const SpineLod& lod : lods)
        {
            for (int p = 0; p < 2; ++p)
            {
                // Only the visited part moves.
                const ZelVector3 vExpected = p == 0 ? vShift : ZelVector3();
                const SpinePart& part = *lod.m_apParts[p];
                for (const NodeSkin* pSkin : {part.m_pBranchSkin.get(), part.m_pFrondSkin.get(),
                                              part.m_pFrondMeshSkin.get(), &part.m_pCap->m_sSkin})
                {
                    ExpectNear(ZelVector3(1.0f, 0.0f, 0.0f) + vExpected, At(pSkin->GetVertices()[1].m_afPosition),
                               std::string(c.pName) + ", part " + std::to_string(p));
                    // The next-level position must take the same shift as the position, from z =
                    // 10 to 9.5 when sunk by 0.5, or the two would drift apart between levels.
                    ExpectNear(ZelVector3(1.0f, 0.0f, 10.0f) + vExpected, At(pSkin->GetVertices()[1].m_afLodPosition),
                               std::string(c.pName) + ", part " + std::to_string(p) + " next");
                }
            }
        }
        // The box moves without changing size: sunk by 0.5 it spans z from -0.5 to 0.5, raised by
        // 0.25 from 0.25 to 1.25.
        EXPECT_FLOAT_EQ(-c.fShift, bounds.m_vMin.z) << c.pName;
        EXPECT_FLOAT_EQ(1.0f - c.fShift, bounds.m_vMax.z) << c.pName;
    }
}

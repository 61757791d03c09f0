// The end caps of one level: which parts are decided with which texture
// length, and which are built, anchored and taken into the box.

#include "../../RecordingConsole.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/LevelCaps.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
constexpr int32_t kRing = 5;

// A part of fLength on two points up z from fBase, with end rings of radius
// 0.5 and the ring reserved for a cap border after them.
std::unique_ptr<SpinePart> Part(float fBase, float fLength)
{
    auto pPart = std::make_unique<SpinePart>();
    pPart->m_fLength = fLength;
    pPart->m_vSpine.resize(2);
    pPart->m_pBranchSkin = std::make_unique<NodeSkin>();
    pPart->m_pBranchSkin->ResizeVertices(3 * kRing);
    for (int32_t i = 0; i < 2; ++i)
    {
        SpineVertex& point = pPart->m_vSpine[static_cast<size_t>(i)];
        const float z = fBase + static_cast<float>(i) * fLength;
        point.m_vPosition = ZelVector3(0.0f, 0.0f, z);
        point.m_mFrame.SetIdentity();
        point.m_nFirstRingVertex = i * kRing;
        point.m_nRingVertexCount = kRing;
        for (int32_t j = 0; j < kRing; ++j)
        {
            const float a = 6.2831853f * static_cast<float>(j) / static_cast<float>(kRing - 1);
            ZelVector3(0.5f * std::cos(a), 0.5f * std::sin(a), z)
                .Store(pPart->m_pBranchSkin->GetVertices()[i * kRing + j].m_afPosition);
        }
    }
    return pPart;
}

// Caps on with a fixed count of three segments and no border; an end radius
// of 0.5 on a start radius of 0.5 against a basis radius of 0.5.
SpineMeshSettings Settings()
{
    SpineMeshSettings settings;
    settings.m_bCap = true;
    settings.m_fCapBranchRadius = 1.0f;
    settings.m_nSegmentsStyle = 1;
    settings.m_nCapSegments = 3;
    settings.m_fCapSegmentsMultiplier = 1.0f;
    return settings;
}

CapSetupInput Input(bool bForked)
{
    CapSetupInput input;
    input.m_bForked = bForked;
    input.m_fStartRadius = 0.5f;
    input.m_bHasBasis = true;
    input.m_fBasisRadius = 0.5f;
    return input;
}
} // namespace

// Parts of lengths 2, 3 and 5: a forked level caps its forks only, and a
// fork's texture runs on from the spine's length.
TEST(LevelCaps, ForksAreCappedWithTheTextureRunningOnFromTheSpine)
{
    struct Case
    {
        const char* pName;
        bool bForked;
        int nParts;
        float afTextureLength[3]; // -1: no cap
    };
    const Case cases[] = {
        {"unforked", false, 1, {2.0f, -1.0f, -1.0f}},
        {"forked", true, 3, {-1.0f, 5.0f, 7.0f}},
    };
    for (const Case& c : cases)
    {
        SpineLod lod;
        lod.m_apParts[0] = Part(0.0f, 2.0f);
        lod.m_apParts[1] = Part(2.0f, 3.0f);
        lod.m_apParts[2] = Part(2.0f, 5.0f);
        LevelCaps::Decide(Settings(), Input(c.bForked), lod, c.nParts);
        for (int p = 0; p < 3; ++p)
        {
            const Cap* pCap = lod.m_apParts[p]->m_pCap.get();
            ASSERT_EQ(c.afTextureLength[p] >= 0.0f, pCap != nullptr) << c.pName << ", part " << p;
            if (pCap != nullptr)
            {
                EXPECT_EQ(c.afTextureLength[p], pCap->m_fTextureLength) << c.pName << ", part " << p;
            }
        }
    }
}

// The caps of a forked level are built on their forks' end rings, anchored
// and taken into the box; a fork without a branch skin keeps its cap empty.
TEST(LevelCaps, BuiltCapsAreAnchoredAndWidenTheBox)
{
    SpineLod lod;
    lod.m_apParts[0] = Part(0.0f, 2.0f);
    lod.m_apParts[1] = Part(2.0f, 3.0f);
    lod.m_apParts[2] = Part(2.0f, 5.0f);
    LevelCaps::Decide(Settings(), Input(true), lod, 3);
    ASSERT_NE(nullptr, lod.m_apParts[2]->m_pCap);
    lod.m_apParts[2]->m_pBranchSkin.reset();

    RecordingConsole console;
    CapBuildInput input;
    input.m_pConsole = &console;
    ZelBox bounds;
    bounds.SetEmpty();
    const ZelVector3 vAnchor(1.0f, 2.0f, 3.0f);
    LevelCaps::Build(input, vAnchor, lod, 3, bounds);

    const NodeSkin& built = lod.m_apParts[1]->m_pCap->m_sSkin;
    ASSERT_GT(built.GetVertexCount(), 0u);
    EXPECT_EQ(vAnchor, built.GetAnchor());
    EXPECT_EQ(0u, lod.m_apParts[2]->m_pCap->m_sSkin.GetVertexCount());
    // The box holds the rim and the centre at the fork's end, z = 5.
    ASSERT_TRUE(bounds.IsValid());
    EXPECT_NEAR(-0.5f, bounds.m_vMin.x, 1e-5f);
    EXPECT_NEAR(0.5f, bounds.m_vMax.x, 1e-5f);
    EXPECT_NEAR(5.0f, bounds.m_vMin.z, 1e-5f);
    EXPECT_NEAR(5.0f, bounds.m_vMax.z, 1e-5f);
    EXPECT_EQ("", console.m_strText);
}

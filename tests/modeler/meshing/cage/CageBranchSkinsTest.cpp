#include "CageStageFixture.h"

#include "meshing/cage/CageBranchSkins.h"
#include "meshing/cage/CageCornerRecords.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace cage_stage;

namespace
{
// Branch 0: two flat squares side by side (y = 0 is their tip ring). Branch
// 1: a cap quad standing up on the edge y = 1, facing -y, sharing two of
// branch 0's vertices.
struct Fixture
{
    std::vector<SkinPatch> patches;
    ControlMeshLists lists;
    CageRefinement::Result faces;
    const std::vector<float> rootWinds = {0.25f, 0.5f, 0.125f, 0.75f, 0.0f, 0.0f, 0.0f, 0.0f};
    CageBranchSkin skins[2];

    Fixture()
    {
        const Quad cap = {ZelVector3(0, 1, 0), ZelVector3(1, 1, 0), ZelVector3(1, 1, 1), ZelVector3(0, 1, 1)};
        patches = {MakePatch(kUnitSquare), MakePatch(kRightSquare), MakePatch(cap, 1)};
        for (SkinPatch& patch : patches)
        {
            for (SkinPatchCorner& corner : patch.m_aCorners)
            {
                corner.m_afWindPair[0] = 0.0123f;
                corner.m_afWindPair[1] = 0.0456f;
            }
        }
        lists.vertices = {ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(1, 1, 0), ZelVector3(0, 1, 0),
                          ZelVector3(2, 0, 0), ZelVector3(2, 1, 0), ZelVector3(1, 1, 1), ZelVector3(0, 1, 1)};
        lists.faceVertices = {0, 1, 2, 3, 1, 4, 5, 2, 3, 2, 6, 7};
        lists.faceBranch = {0, 0, 1};
        lists.facePatch = {&patches[0], &patches[1], &patches[2]};
        faces = ControlMeshFaces(lists.View());
    }

    void Build(std::vector<CageBranchSkin*> targets = {})
    {
        if (targets.empty())
            targets = {&skins[0], &skins[1]};
        BuildCageBranchSkins(faces, lists.facePatch, rootWinds, targets);
    }
};

ZelVector3 Load(const float* p)
{
    return ZelVector3::Load(p);
}
} // namespace

// One skin vertex per distinct corner of each branch surface, its frame from
// its quads on that surface only, its wind the pair x 1000 (truncated) plus
// the branch's root wind, the ambient occlusion and non-branch wind Z fixed
// (every float is set); the bone id of the control corner on its ring.
TEST(CageBranchSkins, EachBranchSurfaceGetsOneVertexPerDistinctCornerWithItsOwnFrame)
{
    Fixture fixture;
    fixture.Build();
    const CageBranchSkin& body = fixture.skins[0];
    const CageBranchSkin& cap = fixture.skins[1];
    ASSERT_EQ(6u, body.aVertices[0].size()) << "the shared edge welds";
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 1, 4, 5, 2}), body.aIndices[0]);
    EXPECT_TRUE(body.aVertices[1].empty() && body.aIndices[1].empty());
    ASSERT_EQ(4u, cap.aVertices[1].size());
    EXPECT_EQ(4u, cap.aIndices[1].size());
    EXPECT_TRUE(cap.aVertices[0].empty());

    for (size_t i = 0; i < body.aVertices[0].size(); ++i)
    {
        const NodeSkinVertex& v = body.aVertices[0][i];
        const ZelVector3 vPosition = Load(v.m_afPosition);
        EXPECT_EQ(vPosition, Load(v.m_afLodPosition)) << i;
        EXPECT_EQ(ZelVector3(0, 0, 1), Load(v.m_afNormal)) << i;
        EXPECT_EQ(ZelVector3(1, 0, 0), Load(v.m_afBinormal)) << i;
        EXPECT_EQ(ZelVector3(0, -1, 0), Load(v.m_afTangent)) << i;
        EXPECT_EQ(vPosition.x, v.m_afTexCoord[0]) << i;
        EXPECT_EQ(vPosition.y, v.m_afTexCoord[1]) << i;
        EXPECT_EQ(1.0f, v.m_afBlendTexCoord[2]) << i;
        const float afWind[4] = {12.25f, 0.5f, 45.125f, 0.75f};
        EXPECT_EQ(0, std::memcmp(afWind, v.m_afWindBranch, sizeof(afWind))) << i;
        EXPECT_EQ(1.0f, v.m_fAmbientOcclusion) << i;
        EXPECT_EQ(0.0f, v.m_fWindNonBranchZ) << i;
        EXPECT_EQ(vPosition.y == 0.0f ? 1 : 2, body.aBoneIds[0][i]) << i;
    }
    // The cap's corner at (1, 1, 0) faces -y on the cap, +z on the body.
    for (const NodeSkinVertex& v : cap.aVertices[1])
    {
        EXPECT_EQ(ZelVector3(0, -1, 0), Load(v.m_afNormal));
        EXPECT_EQ(ZelVector3(1, 0, 0), Load(v.m_afBinormal));
        EXPECT_EQ(0.0f, v.m_afWindBranch[1]) << "branch 1's root wind";
    }
}

// A quad is skipped when any of its records names a branch or control quad the lists
// lack, or a vertex is missing; the skins are emptied first either way.
TEST(CageBranchSkins, QuadsNamingWhatIsMissingAreSkipped)
{
    const size_t C = CageRefinement::kChannels;
    struct Case
    {
        const char* pName;
        size_t nFaceValue; // index into the faces' record list, or the vertex list
        bool bVertex;
        float fValue;
        size_t nBodyIndices;
    };
    const Case cases[] = {
        {"a branch past the list", 0 * C + kCageBranch, false, 5.0f, 4},
        {"a later corner's branch past the list", 2 * C + kCageBranch, false, 2.0f, 4},
        {"a control quad past the list", 4 * C + kCageQuad, false, 3.0f, 4},
        {"a negative vertex", 2, true, -1.0f, 4},
        {"a vertex past the list", 7, true, 8.0f, 4},
        {"nothing wrong", 0, false, 0.0f, 8},
    };
    for (const Case& c : cases)
    {
        Fixture fixture;
        if (c.bVertex)
            fixture.faces.m_vFaceVertices[c.nFaceValue] = static_cast<int32_t>(c.fValue);
        else
            fixture.faces.m_vFaceVarying[c.nFaceValue] = c.fValue;
        fixture.skins[0].aIndices[1] = {9, 9, 9, 9};
        fixture.Build();
        EXPECT_EQ(c.nBodyIndices, fixture.skins[0].aIndices[0].size()) << c.pName;
        EXPECT_TRUE(fixture.skins[0].aIndices[1].empty()) << c.pName;
        EXPECT_EQ(4u, fixture.skins[1].aIndices[1].size()) << c.pName;
    }

    // A branch without a skin to fill.
    Fixture fixture;
    fixture.Build({&fixture.skins[0], nullptr});
    EXPECT_EQ(8u, fixture.skins[0].aIndices[0].size());
}

// The hand-over: vertices with fresh extras carrying the bone ids, quads as
// two triangles each (kept as quads on request); an empty surface empties
// the node skin.
TEST(CageBranchSkins, TheHandOverFillsTheNodeSkinOrEmptiesIt)
{
    Fixture fixture;
    fixture.Build();
    for (bool bKeepQuads : {false, true})
    {
        NodeSkin skin;
        WriteCageSkin(fixture.skins[0], 0, bKeepQuads, false, skin);
        ASSERT_EQ(6u, skin.GetVertexCount());
        EXPECT_EQ(12u, skin.GetIndexCount());
        EXPECT_EQ(bKeepQuads, skin.HasQuads());
        for (uint32_t i = 0; i < 6; ++i)
        {
            EXPECT_EQ(fixture.skins[0].aBoneIds[0][i], skin.GetExtras()[i].m_nBoneId);
            EXPECT_EQ(0,
                      std::memcmp(&fixture.skins[0].aVertices[0][i], &skin.GetVertices()[i], sizeof(NodeSkinVertex)));
        }

        WriteCageSkin(fixture.skins[0], 1, bKeepQuads, false, skin);
        EXPECT_EQ(0u, skin.GetVertexCount());
        EXPECT_EQ(0u, skin.GetIndexCount());
    }
}

// A bake of a branch surface (written after the hand-over the bake's rebuild
// makes, with saved occlusion dropped) survives the next hand-over of the
// same surface, as the other skins' bakes do; a hand-over that drops saved
// occlusion, or of another surface, resets it.
TEST(CageBranchSkins, TheHandOverKeepsABakeOfTheSameSurface)
{
    Fixture fixture;
    fixture.Build();
    const float afBaked[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float afUnoccluded[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    struct Case
    {
        const char* m_pName;
        int m_nBranch; // the surface of the second hand-over
        int m_nSurface;
        bool m_bDropSaved;
        bool m_bBakeBack;
    };
    const Case aCases[] = {
        {"same surface", 0, 0, false, true},
        {"same surface, occlusion dropped", 0, 0, true, false},
        {"another surface (branch 1's cap)", 1, 1, false, false},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        NodeSkin skin;
        WriteCageSkin(fixture.skins[0], 0, false, true, skin);
        ASSERT_GT(skin.GetVertexCount(), 0u);
        for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
            std::copy(afBaked, afBaked + 4, skin.GetExtras()[i].m_afAmbientOcclusion);

        WriteCageSkin(fixture.skins[c.m_nBranch], c.m_nSurface, false, c.m_bDropSaved, skin);
        ASSERT_GT(skin.GetVertexCount(), 0u);
        const float* pExpected = c.m_bBakeBack ? afBaked : afUnoccluded;
        for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
            EXPECT_EQ(0, std::memcmp(skin.GetExtras()[i].m_afAmbientOcclusion, pExpected, 16)) << i;
    }
}

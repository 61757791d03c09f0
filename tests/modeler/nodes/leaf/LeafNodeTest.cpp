/*
 * Checks what a leaf node reports about itself and how it keeps its level records and its bounding
 * box. Most tests add one leaf through the fixture and query it directly, without a skeleton or
 * geometry pass. The level and bounds tests write the leaf's fields by hand instead, so a bounds
 * test must set size, position and mesh id before it calls UpdateBounds. Growing and shrinking the
 * level records shows that each record owns its skin and hands it on when the list moves.
 */
#include "LeafTestFixture.h"
#include "node/NodeGeneratorRules.h"

#include "ZelBox.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST_F(LeafTest, IdentifiesItselfAsTheLeafKind)
{
    CLeafNode* pLeaf = AddLeaf();
    EXPECT_STREQ("Leaf", pLeaf->GetTypeName());
    EXPECT_STREQ("Leaf", pLeaf->GetKindName());
    EXPECT_EQ((ZelGuid{{0x19E97B12u, 0x4B6D874Du, 0x6DF626BBu, 0x30985C42u}}), pLeaf->GetClassId());
    EXPECT_EQ((ZelGuid{{0xFF6D32DCu, 0x4B703D7Cu, 0xD7B594BDu, 0x4A4A3165u}}), pLeaf->GetKindId());
    EXPECT_TRUE(pLeaf->GetKindTraits().m_bLeaf);
    EXPECT_TRUE(pLeaf->GetKindTraits().m_bNeedsLeafPass);
    EXPECT_EQ(41, pLeaf->GetKindTraits().m_nWindGroup);
    EXPECT_TRUE(pLeaf->GetGeneratorRules().HasWindShape(Properties()));
    EXPECT_EQ(sizeof(CLeafNode), pLeaf->GetInstanceSize());
    // CreateInstance hands out a bare pointer that the caller owns. The temporary unique_ptr keeps
    // the node alive until the cast has been compared and frees it at the end of the statement.
    EXPECT_NE(nullptr, dynamic_cast<CLeafNode*>(std::unique_ptr<CNode>(pLeaf->CreateInstance()).get()));
    m_app.m_strAppDirectory = "/opt/verdaxion/bin";
    // The path is joined as text onto the application directory, and the ".." in it is left
    // unresolved.
    EXPECT_EQ("/opt/verdaxion/bin/../app_data/generator_leaf.tga", CLeafNode::GetIconFile(m_app));
}

TEST_F(LeafTest, SeedStreamsAreTheThreeSeedsAndNothingElse)
{
    CLeafNode* pLeaf = AddLeaf();
    // The address is compared, not the content: GetSeed must hand out the leaf's own stream, so
    // that a change made through it reaches the leaf.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(&pLeaf->m_aSeedStreams[i], pLeaf->GetSeed(i)) << i;
    EXPECT_EQ("Random Seeds:Level of detail", pLeaf->GetSeedNames()[CLeafNode::kSeedLod]);
    // One step below the range, one step above it and far outside must each answer null instead of
    // reaching past the array of three.
    for (int i : {-1, 3, 100})
        EXPECT_EQ(nullptr, pLeaf->GetSeed(i)) << i;
}

TEST_F(LeafTest, HostsNoChildren)
{
    CLeafNode* pLeaf = AddLeaf();
    ZelVector3 vPosition;
    ZelMatrix3 matFrame;
    ZelMatrix3 matStart;
    float fBaseDistance = 0.0f;
    // The arguments are ordinary ones with a position halfway along, so the refusal comes from the
    // leaf itself and not from bad input.
    EXPECT_FALSE(
        pLeaf->ComputeChildFrame(0.5f, 0.0f, vPosition, matFrame, matStart, fBaseDistance, nullptr, 0, nullptr, true));
}

TEST_F(LeafTest, CategoryFiltersAreRebuiltOnEveryCall)
{
    CLeafNode* pLeaf = AddLeaf();
    // A stale entry and a second call reveal appending: a list that was not cleared would end with
    // 1 + 7 + 7 = 15 groups instead of 7.
    std::vector<CVerdaxionBaseObject::PropertyGroup> groups = {{"stale", "x", ""}};
    pLeaf->GetPropertyGroups(groups);
    pLeaf->GetPropertyGroups(groups);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Gen", "Generation:"},
        {"Placement", "Generation:|Placement:|Leaves:|Meshes:"},
        {"Meshes", "Leaves:|Meshes:"},
        {"Cards", "Leaves:|Cards:"},
        {"Lighting", "Normal|Ambient|Lighting|Lightmap"},
        {"LOD", "Level of Detail:"},
        {"Animation", "Wind|Growth|Season"}};
    ASSERT_EQ(expected.size(), groups.size());
    for (size_t i = 0; i < groups.size(); ++i)
    {
        EXPECT_EQ(expected[i].first, groups[i].strLabel);
        EXPECT_EQ(expected[i].second, groups[i].strFilter);
        EXPECT_TRUE(groups[i].strIcon.empty());
    }
}

// A skin with one vertex, told apart by its x.
std::unique_ptr<NodeSkin> MarkedSkin(float fMark)
{
    auto pSkin = std::make_unique<NodeSkin>();
    pSkin->ResizeVertices(1);
    pSkin->GetVertices()[0].m_afPosition[0] = fMark;
    return pSkin;
}

TEST_F(LeafTest, LevelRecordsKeepTheirSkinsWhenMovedAndFreeThemWhenDropped)
{
    CLeafNode* pLeaf = AddLeaf();
    EXPECT_TRUE(pLeaf->m_vecLods.empty()) << "no records before the first geometry pass";
    pLeaf->ResizeLods(2);
    pLeaf->m_vecLods[0].pSkin = MarkedSkin(1.0f);
    pLeaf->m_vecLods[1].pSkin = MarkedSkin(2.0f);
    pLeaf->m_vecLods[1].auValues[2] = 7;
    pLeaf->m_vecLods[1].uFlags = LeafLod::kFlagAbsent | LeafLod::kFlagSecond;
    // Remembered to compare addresses after the list has grown. Moving a record passes its skin on
    // at the same address, while a deep copy would show up as a different one.
    const NodeSkin* pSecond = pLeaf->m_vecLods[1].pSkin.get();

    pLeaf->ResizeLods(40); // grows past any reserve: every record moves
    ASSERT_EQ(40u, pLeaf->m_vecLods.size());
    EXPECT_EQ(pSecond, pLeaf->m_vecLods[1].pSkin.get());
    EXPECT_EQ(2.0f, pLeaf->m_vecLods[1].pSkin->GetVertices()[0].m_afPosition[0]);
    EXPECT_EQ(7u, pLeaf->m_vecLods[1].auValues[2]);
    EXPECT_EQ(LeafLod::kFlagAbsent | LeafLod::kFlagSecond, pLeaf->m_vecLods[1].uFlags);
    const LeafLod& added = pLeaf->m_vecLods[39];
    EXPECT_EQ(nullptr, added.pSkin);
    // The four values joined by OR are zero exactly when each of them is zero.
    EXPECT_EQ(0u, added.auValues[0] | added.auValues[1] | added.auValues[2] | added.auValues[3]);
    EXPECT_EQ(0, added.uFlags);

    // Shrinking drops records 1 to 39, and with record 1 its skin. Record 0 must come through
    // untouched.
    pLeaf->ResizeLods(1); // the sanitizer build reports a skin that is not freed
    EXPECT_EQ(1.0f, pLeaf->m_vecLods[0].pSkin->GetVertices()[0].m_afPosition[0]);
    // Frees the skins but leaves the records standing, so the list keeps its length of 1.
    pLeaf->FreeLodSkins();
    ASSERT_EQ(1u, pLeaf->m_vecLods.size());
    EXPECT_EQ(nullptr, pLeaf->m_vecLods[0].pSkin);
}

TEST_F(LeafTest, BoundsOfACardSurroundItsDiagonal)
{
    CLeafNode* pLeaf = AddLeaf();
    pLeaf->Records().SetSecondaryValue(CLeafNode::kLeavesType,
                                       ZelVariant::FromInt(0)); // new rows hold the built-in leaf
    pLeaf->m_fWidth = 3.0f;
    pLeaf->m_fHeight = 4.0f;
    pLeaf->m_vecLeafPosition = ZelVector3(10.0f, 0.0f, 0.0f);
    pLeaf->UpdateBounds();
    // The diagonal of a 3 by 4 card is 5, and half of it, 2.5, is used in each direction. A card
    // can thus turn any way about its position and stay inside: x runs from 10 - 2.5 to 10 + 2.5.
    EXPECT_EQ(ZelBox(7.5f, -2.5f, -2.5f, 12.5f, 2.5f, 2.5f), pLeaf->GetBounds());
}

TEST_F(LeafTest, BoundsOfAMeshLeafFollowItsFirstLevel)
{
    CLeafNode* pLeaf = AddLeaf();
    pLeaf->m_fWidth = 2.0f;
    pLeaf->m_fHeight = 3.0f;
    pLeaf->m_vecLeafPosition = ZelVector3(1.0f, 2.0f, 3.0f);

    // An id the library does not have: the zero box at the position.
    pLeaf->Records().SetSecondaryValue(CLeafNode::kLeavesType, ZelVariant::FromInt(4711));
    // Makes sure that the secondary value is what the leaf reads as its mesh id; otherwise the box
    // below would belong to another mesh.
    ASSERT_EQ(4711, pLeaf->GetLeafMeshId());
    pLeaf->UpdateBounds();
    EXPECT_EQ(ZelBox(1.0f, 2.0f, 3.0f, 1.0f, 2.0f, 3.0f), pLeaf->GetBounds());

    // The built-in leaf: its farther corner's length times the larger size.
    pLeaf->Records().SetSecondaryValue(CLeafNode::kLeavesType, ZelVariant::FromInt(-3));
    const SMeshLod& lod = m_model.GetBuiltInLeafMesh()->Lods[0];
    // Extents holds six floats, the smallest corner first and the largest from index 3 on.
    const ZelVector3 vMin = ZelVector3::Load(lod.Extents);
    const ZelVector3 vMax = ZelVector3::Load(lod.Extents + 3);
    // The factor 3 is the larger of width 2 and height 3. With corner lengths of 0.5 and 1 the
    // half size would be 3, and the box would run from x = 1 - 3 = -2 up to z = 3 + 3 = 6.
    const float fHalf = std::max(Length(vMin), Length(vMax)) * 3.0f;
    pLeaf->UpdateBounds();
    const ZelBox& box = pLeaf->GetBounds();
    EXPECT_FLOAT_EQ(1.0f - fHalf, box.m_vMin.x);
    EXPECT_FLOAT_EQ(3.0f + fHalf, box.m_vMax.z);
    // Without this a mesh with empty extents would pass, since the box would shrink to the
    // position and still match.
    EXPECT_GT(fHalf, 0.0f);
}

} // namespace

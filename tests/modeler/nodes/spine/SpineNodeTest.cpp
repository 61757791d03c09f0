/*
 * Checks a spine node without running its computes: the state it starts in, its fixed answers to
 * the editor, the values read from its records and edits, and which passes it hands on to its
 * children. Most tests write records or shape fields directly and then ask the node. The child
 * used for the pass tests counts the calls that reach it, so a pass that stops at the spine leaves
 * its counters at 0. The last tests cover what a reset keeps, what destruction has to free, and
 * the refusal of a child frame when there is no spine.
 */
#include "CSplineProperty.h"
#include "RecordingSysApp.h"
#include "ZelBox.h"
#include "ZelProperty.h"
#include "document/GuidText.h"
#include "model/PlaceholderNode.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "meshing/spine/Cap.h"
#include "nodes/spine/SpineNode.h"
#include "meshing/spine/SpinePart.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// A child that answers the passes a spine node must not hand on.
class CountingChild : public CPlaceholderNode
{
public:
    CountingChild() : CPlaceholderNode("Leaf") {}

    // Not 0, so that a parent adding up its children would be noticed.
    int CountPolygons(int) const override { return 7; }
    void ReleaseGeometry() override { ++m_nReleases; }
    NodeLightmapPass& GetLightmapPass() override { return m_lightmap; }
    void ResetLightmapScalar() override { ++m_nLightmapResets; }

    int m_nReleases = 0;
    int m_nRestores = 0;
    int m_nLightmapResets = 0;

private:
    // Restores reach a node through its lightmap pass and not through a virtual of the node, so
    // counting them takes a pass object that writes back to its owner.
    class CountingRestores : public NodeChildrenLightmapPass
    {
    public:
        explicit CountingRestores(CountingChild& node)
            : NodeChildrenLightmapPass(node)
            , m_node(node)
        {
        }
        void RestoreTexCoords(int) override { ++m_node.m_nRestores; }

    private:
        CountingChild& m_node;
    };

    // Bound to this very object, so a copied child would need a pass of its own.
    CountingRestores m_lightmap{*this};
};

class SpineNode : public ::testing::Test
{
protected:
    // The child is declared after the node and so destroyed before it; it is taken off first so
    // that the node is not left with a pointer to it.
    ~SpineNode() override
    {
        if (m_pChild)
            m_node.RemoveChild(m_pChild.get(), true);
    }

    // A child placed below the node, taken off again by the fixture.
    CountingChild* AddCountingChild()
    {
        m_pChild = std::make_unique<CountingChild>();
        m_node.AddChild(m_pChild.get(), true);
        return m_pChild.get();
    }

    // Dereferenced unchecked, so the index must be one of the node's records.
    NodePropertyRecord& Record(int nIndex) { return *m_node.Records().GetPropertyRecord(nIndex); }

    RecordingSysApp m_app;
    CSpineNode m_node;
    std::unique_ptr<CountingChild> m_pChild;
};

// Skeleton parts, level records and weld data do not exist until something fills them. A break
// percent of -1 goes with a spine that is not broken, and a growth radius factor of 1 leaves the
// radius as it is.
TEST_F(SpineNode, ANewNodeIsEmpty)
{
    EXPECT_EQ(210u, m_node.Records().size());
    for (const auto& pPart : m_node.m_shape.m_apSkeleton)
        EXPECT_EQ(nullptr, pPart);
    EXPECT_TRUE(m_node.m_mesh.m_vLods.empty());
    EXPECT_EQ(0.0f, m_node.GetLength());
    for (const SpineBreak& breakRecord : m_node.m_shape.m_aBreaks)
    {
        EXPECT_EQ(-1.0f, breakRecord.m_fBreakPercent);
        EXPECT_FALSE(breakRecord.m_bBroken);
    }
    EXPECT_EQ(1.0f, m_node.m_growth.m_fGrowthRadiusFactor);
    EXPECT_EQ(nullptr, m_node.m_shape.m_pWeld);
    EXPECT_EQ(0, m_node.m_shape.m_uSpineFlags);
    for (int i = 0; i < CSpineNode::kSeedCount; ++i)
        EXPECT_EQ(0u, m_node.GetSeed(i)->GetIndex());
}

TEST_F(SpineNode, IdentityAndConstantAnswers)
{
    EXPECT_STREQ("Spine", m_node.GetTypeName());
    EXPECT_STREQ("Spine", m_node.GetKindName());
    EXPECT_EQ((ZelGuid{{0xF9E5F5B6u, 0x4D2F3756u, 0x5983468Au, 0x4B10A70Bu}}), m_node.GetClassId());
    // {4276B3AB-F487-4E86-BB31-2598F94B70B5} in its usual byte layout.
    unsigned char aucBytes[16];
    GuidToBytes(m_node.GetKindId(), aucBytes);
    const unsigned char aucExpected[16] = {0xAB, 0xB3, 0x76, 0x42, 0x87, 0xF4, 0x86, 0x4E,
                                           0xBB, 0x31, 0x25, 0x98, 0xF9, 0x4B, 0x70, 0xB5};
    EXPECT_EQ(0, std::memcmp(aucExpected, aucBytes, 16));

    EXPECT_EQ(2, m_node.GetKindTraits().m_nSeedInsertPosition);
    EXPECT_EQ(193, m_node.GetKindTraits().m_nDependentPropertyIndex);
    EXPECT_EQ(79, m_node.GetKindTraits().m_nMeshEditPropertyIndex);
    EXPECT_EQ(129, m_node.GetKindTraits().m_nWindGroup);
    EXPECT_TRUE(m_node.GetKindTraits().m_bCanInheritMaterial);
    EXPECT_TRUE(m_node.GetKindTraits().m_bCanParentGenerators);
    EXPECT_TRUE(m_node.GetKindTraits().m_bMultiMaterialGroups);
    EXPECT_TRUE(m_node.GetKindTraits().m_bSupportsHandDrawn);
    EXPECT_TRUE(m_node.GetKindTraits().m_bHoverable);
    EXPECT_TRUE(m_node.GetKindTraits().m_bBranchGenerator);
    // Valid seeds run from 0 to kSeedCount - 1; an index just outside either end gives null.
    EXPECT_EQ(nullptr, m_node.GetSeed(-1));
    EXPECT_EQ(nullptr, m_node.GetSeed(CSpineNode::kSeedCount));
    EXPECT_EQ(&m_node.m_aSeedStreams[3], m_node.GetSeed(3));

    // The caller owns the new instance, so it goes straight into a unique_ptr.
    std::unique_ptr<CNode> pInstance(m_node.CreateInstance());
    EXPECT_NE(nullptr, dynamic_cast<CSpineNode*>(pInstance.get()));
    EXPECT_EQ(3u, m_node.CreateArray(3).size());
    EXPECT_EQ(sizeof(CSpineNode), m_node.GetInstanceSize());
}

// The size metric is start radius times geometry length, 0.5 x 8 = 4; the full length of 12.5 does
// not enter into it. Geometry depends on the parent only once the welding flag is set.
TEST_F(SpineNode, MemberAnswers)
{
    m_node.m_shape.m_fLength = 12.5f;
    m_node.m_shape.m_fStartRadius = 0.5f;
    m_node.m_shape.m_fGeometryLength = 8.0f;
    EXPECT_EQ(12.5f, m_node.GetLength());
    EXPECT_EQ(4.0f, m_node.GetSizeMetric());
    EXPECT_FALSE(m_node.GeometryDependsOnParent());
    m_node.m_shape.m_uSpineFlags = SpineShape::kFlagWelding;
    EXPECT_TRUE(m_node.GeometryDependsOnParent());

    // The four "Ambient Occlusion" values of the node.
    const float afValues[4] = {0.1f, 2.0f, 0.25f, 0.75f};
    for (int i = 0; i < 4; ++i)
        Record(CSpineNode::kAmbientOcclusionOffset + i).Assign(ZelVariant::FromFloat(afValues[i]), nullptr);
    float afRead[4] = {};
    m_node.GetOcclusionPass().GetOcclusionParameters(afRead[0], afRead[1], afRead[2], afRead[3]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(afValues[i], afRead[i]);

    // Leaf-style fronds need both switches.
    Record(CSpineNode::kGeometryTypesFrond).Assign(ZelVariant::FromBool(true), nullptr);
    EXPECT_FALSE(m_node.HasLeafStyleFronds());
    Record(CSpineNode::kLeafStyleFronds).Assign(ZelVariant::FromBool(true), nullptr);
    EXPECT_TRUE(m_node.HasLeafStyleFronds());
    Record(CSpineNode::kGeometryTypesFrond).Assign(ZelVariant::FromBool(false), nullptr);
    EXPECT_FALSE(m_node.HasLeafStyleFronds());
}

// The record has two values, 4 and 9, so the result tells which one was used. The first counts
// while there are no edits; with edit cells present but at rest, the second does.
TEST_F(SpineNode, FrondMeshComesFromTheFrondMaterialGroup)
{
    Record(CSpineNode::kMaterialsFrond).Assign(ZelVariant::FromInt(4), nullptr);
    Record(CSpineNode::kMaterialsFrond).SetSecondaryValue(ZelVariant::FromInt(9));
    // Without edits the record's own value is the mesh.
    EXPECT_EQ(4, m_node.GetMeshId());
    EXPECT_FALSE(m_node.HasMeshEdit());

    m_node.Edits().CreateNodeEditProperties(m_node.GetPropertyTemplate());
    m_node.Edits().ResetEditProperties(m_node.GetPropertyTemplate());
    // With the two-column edit at rest, the generated mesh (the second value).
    EXPECT_EQ(9, m_node.GetMeshId());
    ZelProperty* pGeometry = Record(CSpineNode::kMaterialsFrond).GetEditCell(0);
    ASSERT_NE(nullptr, pGeometry);
    // A negative id is also a real edit and is returned as it is; clearing it brings back the 9.
    pGeometry->SetInt(-2);
    EXPECT_TRUE(m_node.HasMeshEdit());
    EXPECT_EQ(-2, m_node.GetMeshId());
    m_node.ClearMeshEdit();
    EXPECT_FALSE(m_node.HasMeshEdit());
    EXPECT_EQ(9, m_node.GetMeshId());
}

// Polygon count, geometry release and texture coordinate restore end at the spine: the child's 7
// polygons are not added and its counters stay at 0. The lightmap scale reset is the exception and
// reaches the child once.
TEST_F(SpineNode, PassesThatStopAtTheSpine)
{
    CountingChild* pChild = AddCountingChild();
    EXPECT_EQ(0, m_node.CountPolygons(0));
    m_node.ReleaseGeometry();
    m_node.GetLightmapPass().RestoreTexCoords(0);
    EXPECT_EQ(0, pChild->m_nReleases);
    EXPECT_EQ(0, pChild->m_nRestores);

    // The lightmap-scale clear does the node's own edit, then the children.
    m_node.Edits().CreateNodeEditProperties(m_node.GetPropertyTemplate());
    m_node.Edits().ResetEditProperties(m_node.GetPropertyTemplate());
    ZelProperty* pEdit = Record(CSpineNode::kLightmapScale).GetEditProperty();
    ASSERT_NE(nullptr, pEdit);
    // Moves the edit curve off its rest value; without this the record would not count as edited
    // and the reset would have nothing to clear.
    Record(CSpineNode::kLightmapScale).GetEditCurve()->SetCurveValue(0.5f);
    EXPECT_TRUE(m_node.Edits().IsRecordEdited(CSpineNode::kLightmapScale));
    m_node.ResetLightmapScalar();
    EXPECT_FALSE(m_node.Edits().IsRecordEdited(CSpineNode::kLightmapScale));
    EXPECT_EQ(1, pChild->m_nLightmapResets);
}

// A node with every owned part filled: reset keeps the skeleton vectors and
// drops the rest; destruction frees everything (the sanitizers watch).
TEST_F(SpineNode, ResetAndDestructionFreeWhatTheNodeOwns)
{
    auto pNode = std::make_unique<CSpineNode>();
    for (auto& pPart : pNode->m_shape.m_apSkeleton)
    {
        pPart = std::make_unique<std::vector<SpineVertex>>(3);
        // Ring data gives the samples memory of their own, so that clearing the vectors has
        // something to free.
        pPart->front().AllocateRingData(4);
    }
    pNode->m_shape.m_pWeld = std::make_unique<PlacementContext>();
    pNode->m_mesh.m_vLods.resize(2);
    for (SpineLod& lod : pNode->m_mesh.m_vLods)
    {
        lod.m_apParts[0] = std::make_unique<SpinePart>();
        lod.m_apParts[0]->m_pBranchSkin = std::make_unique<NodeSkin>();
        lod.m_apParts[0]->m_pCap = std::make_unique<Cap>();
        lod.m_apParts[0]->m_vSpine.resize(5);
    }
    pNode->m_shape.m_fSpineLength = 3.0f;
    pNode->SetBounds(ZelBox(0, 0, 0, 1, 1, 1));
    pNode->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);

    pNode->ResetSkeleton();
    for (const auto& pPart : pNode->m_shape.m_apSkeleton)
    {
        ASSERT_NE(nullptr, pPart);
        EXPECT_TRUE(pPart->empty());
    }
    EXPECT_TRUE(pNode->m_mesh.m_vLods.empty());
    // The reset box is turned inside out, lowest corner at FLT_MAX and highest at -FLT_MAX, so the
    // first point added to it sets both corners.
    EXPECT_EQ(FLT_MAX, pNode->GetBounds().m_vMin.x);
    EXPECT_EQ(-FLT_MAX, pNode->GetBounds().m_vMax.z);
    EXPECT_FALSE(pNode->HasValidPosition());
    EXPECT_EQ(0.0f, pNode->m_shape.m_fSpineLength);
    EXPECT_NE(nullptr, pNode->m_shape.m_pWeld);

    // The reset removed the levels, so one is put back for the destructor to free. Only part slot
    // 1 is filled this time, which leaves slot 0 null.
    pNode->m_mesh.m_vLods.resize(1);
    pNode->m_mesh.m_vLods[0].m_apParts[1] = std::make_unique<SpinePart>();
    pNode.reset();
}

// No skeleton has been computed, so there is no spine to place a child on and the call must return
// false.
TEST_F(SpineNode, ChildFrameIsRefusedWithoutASpine)
{
    ZelVector3 vPosition;
    ZelMatrix3 matFrame;
    ZelMatrix3 matStart;
    float fBaseDistance = 0.0f;
    EXPECT_FALSE(
        m_node.ComputeChildFrame(0.5f, 0.0f, vPosition, matFrame, matStart, fBaseDistance, nullptr, 0, nullptr, true));
}

} // namespace

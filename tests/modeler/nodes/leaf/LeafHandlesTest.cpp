// The leaf's handles in node-editing mode: how many by the mode (swapped
// under a zone), what each one drags, their size by the tree and the leaf,
// and a list too short for them.

#include "LeafDrawnFixture.h"

#include "node/NodeEditRecord.h"
#include "node/NodeManipulatorRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A parent that answers as a zone does.
class ZoneLikeParent : public LeafTestParent
{
public:
    // The traits are returned by reference, so they live in a static that is built once, on the
    // first call. Only m_bZone differs from the defaults.
    const NodeKindTraits& GetKindTraits() const override
    {
        static const NodeKindTraits kZone = [] {
            NodeKindTraits traits;
            traits.m_bZone = true;
            return traits;
        }();
        return kZone;
    }
};

class LeafHandles : public LeafDrawnTest
{
protected:
    // The identity frame makes the handle directions plain axes, so expected positions can be
    // written as simple offsets. PrepareNodeEditing must run before EditOf is used and before
    // handles are asked for, since a leaf without node edits gets none.
    CLeafNode* AddEditedLeaf(CNode* pParent = nullptr)
    {
        CLeafNode* pLeaf = AddDrawnLeaf(false, 1, 0, 0, 5, pParent);
        pLeaf->m_matFrame.SetIdentity();
        pLeaf->Edits().PrepareNodeEditing();
        return pLeaf;
    }
    static ZelProperty* EditOf(CLeafNode* pLeaf, int nIndex)
    {
        return pLeaf->Records().GetPropertyRecord(nIndex)->GetEditProperty();
    }

    ZoneLikeParent m_zone;
};

// Each list starts with three records, so the test also shows that handles are appended and that
// m_nManipulatorCount keeps the list's length from before the call, even when the mode adds
// nothing. Outside a zone, modes 1 and 4 add six handles and modes 2 and 5 add seven. Under a
// zone, mode 1 adds seven and mode 2 adds six.
TEST_F(LeafHandles, TheModeGivesNoneSixOrSevenHandlesAndAZoneSwapsTheLastTwo)
{
    m_zone.Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    struct Case
    {
        int nMode;
        bool bUnderZone;
        size_t nRecords;
    };
    const Case cases[] = {{0, false, 0}, {1, false, 6}, {2, false, 7}, {4, false, 6},
                          {5, false, 7}, {3, true, 0},  {1, true, 7},  {2, true, 6}};
    for (const Case& c : cases)
    {
        CLeafNode* pLeaf = AddEditedLeaf(c.bUnderZone ? &m_zone : nullptr);
        std::vector<NodeManipulatorRecord> records(3);
        pLeaf->GetManipulators().AddManipulators(records, c.nMode, 1.0f, 100.0f);
        EXPECT_EQ(3u + c.nRecords, records.size()) << &c - cases;
        EXPECT_EQ(3, pLeaf->m_nManipulatorCount);
        for (size_t i = 3; i < records.size(); ++i)
        {
            EXPECT_EQ(pLeaf, records[i].m_pNode);
        }
        pLeaf->SetDisabled(true);
    }
}

// Mode 1 would give six handles to a complete leaf, so the empty list comes from the missing edits
// or levels. In both cases m_nManipulatorCount stays at -1, which tells a leaf that has no handles
// from one whose handles start at record 0.
TEST_F(LeafHandles, ALeafWithoutLevelsOrEditsGetsNoHandles)
{
    CLeafNode* pBare = AddDrawnLeaf(false, 1);
    std::vector<NodeManipulatorRecord> records;
    pBare->GetManipulators().AddManipulators(records, 1, 1.0f, 100.0f);
    EXPECT_TRUE(records.empty()) << "no node edits";
    EXPECT_EQ(-1, pBare->m_nManipulatorCount);
    CLeafNode* pEmpty = AddEditedLeaf();
    pEmpty->ResizeLods(0);
    pEmpty->GetManipulators().AddManipulators(records, 1, 1.0f, 100.0f);
    EXPECT_TRUE(records.empty()) << "no levels";
    EXPECT_EQ(-1, pEmpty->m_nManipulatorCount);
}

// A handle's position is its base point plus its scale along its direction: from (1, 2, 3) with
// scale 2, the position handle lands at (1, 2, 5) and the size handle at (1, 2, 1). The sixth
// record drags no property; it joins the base point to the leaf.
TEST_F(LeafHandles, PlacementHandlesDragThePlaceOnTheParentAndTheLeafsPlacement)
{
    CLeafNode* pLeaf = AddEditedLeaf();
    std::vector<NodeManipulatorRecord> records;
    pLeaf->GetManipulators().AddManipulators(records, 1, 2.0f, 100.0f);
    ASSERT_EQ(6u, records.size());
    const NodeEditRecord& edits = *pLeaf->Edits().GetNodeEdits();
    struct Expected
    {
        int nKind;
        ZelProperty* pProperty;
        float fRange;
        uint8_t uiActive;
    };
    const Expected expected[] = {{1, edits.m_pRotation, 500.0f, 1},
                                 {0, EditOf(pLeaf, CLeafNode::kPlacementAngle), -500.0f, 1},
                                 {2, edits.m_pPosition, 10.0f, 0},
                                 {2, EditOf(pLeaf, CLeafNode::kDistance), 1.0f, 0},
                                 {2, EditOf(pLeaf, CLeafNode::kLeavesSize), 10.0f, 0},
                                 {3, nullptr, 1.0f, 0}};
    // The parent places children at (1, 2, 3) with the identity frame; the
    // size is 2 x min(10, max(1, 0.5)).
    const ZelVector3 p = m_parent.m_vStart;
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(expected[i].nKind, records[i].m_nKind) << i;
        EXPECT_EQ(expected[i].pProperty, records[i].m_pProperty) << i;
        EXPECT_EQ(expected[i].fRange, records[i].m_fRange) << i;
        EXPECT_EQ(expected[i].uiActive, records[i].m_uiActive) << i;
        // The last record is left out because its scale is a length: from (1, 2, 3) to (10, 20,
        // 30) it is the root of 1134, about 33.67.
        if (i < 5)
        {
            EXPECT_FLOAT_EQ(2.0f, records[i].m_fScale) << i;
        }
    }
    EXPECT_EQ(p, records[0].m_vPosition);
    EXPECT_EQ(p + ZelVector3(0.0f, 0.0f, 2.0f), records[2].m_vPosition) << "along the frame's Z";
    EXPECT_NEAR(0.0f, Distance(p + ZelVector3(0.0f, 0.0f, -2.0f), records[4].m_vPosition), 1e-5f)
        << "the size handle points the other way";
    EXPECT_EQ(pLeaf->m_vecLeafPosition, records[5].m_vTarget);
    EXPECT_FLOAT_EQ(Distance(p, pLeaf->m_vecLeafPosition), records[5].m_fScale);
    // The distance handle points from the base point to the leaf.
    const ZelVector3 vToLeaf = Normalised(pLeaf->m_vecLeafPosition - p);
    EXPECT_NEAR(0.0f, Distance(p + 2.0f * vToLeaf, records[3].m_vPosition), 1e-4f);
}

// The base point here is the leaf's own position (10, 20, 30), not its place on the parent. With
// scale 1, the three move handles sit one unit along each axis, the first at (11, 20, 30).
TEST_F(LeafHandles, MeshHandlesTurnAndMoveTheLeafAtItsPosition)
{
    CLeafNode* pLeaf = AddEditedLeaf();
    std::vector<NodeManipulatorRecord> records;
    pLeaf->GetManipulators().AddManipulators(records, 2, 1.0f, 100.0f);
    ASSERT_EQ(7u, records.size());
    const NodeEditRecord& edits = *pLeaf->Edits().GetNodeEdits();
    ZelProperty* const apProperties[7] = {EditOf(pLeaf, CLeafNode::kMeshesUpRotation),
                                          EditOf(pLeaf, CLeafNode::kMeshesRightRotation),
                                          EditOf(pLeaf, CLeafNode::kMeshesOutRotation),
                                          edits.m_pX,
                                          edits.m_pY,
                                          edits.m_pZ,
                                          EditOf(pLeaf, CLeafNode::kLeavesSize)};
    const int anKinds[7] = {1, 0, 0, 2, 2, 2, 2};
    const ZelVector3& p = pLeaf->m_vecLeafPosition;
    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(anKinds[i], records[i].m_nKind) << i;
        EXPECT_EQ(apProperties[i], records[i].m_pProperty) << i;
        EXPECT_EQ(i < 3 ? 500.0f : (i < 6 ? 1.0f : 10.0f), records[i].m_fRange) << i;
        EXPECT_EQ(i < 3 ? 1 : 0, records[i].m_uiActive) << i;
    }
    EXPECT_EQ(p, records[0].m_vPosition);
    EXPECT_EQ(p + ZelVector3(1.0f, 0.0f, 0.0f), records[3].m_vPosition);
    EXPECT_EQ(p + ZelVector3(0.0f, 1.0f, 0.0f), records[4].m_vPosition);
    EXPECT_EQ(p + ZelVector3(0.0f, 0.0f, 1.0f), records[5].m_vPosition);
}

// The scale is the smaller of 0.1 x tree size and the larger of 0.01 x tree size and 0.25 x width.
// For tree size 10 and width 2, the larger of 0.1 and 0.5 is 0.5, below the cap of 1. For tree
// size 2, the same 0.5 is cut to 0.2.
TEST_F(LeafHandles, HandlesAreSizedByTheTreeWithinTheLeafsOwnSize)
{
    struct Case
    {
        float fTreeSize;
        float fWidth;
        float fScale;
    };
    const Case cases[] = {
        {100.0f, 2.0f, 1.0f}, // 0.01 x size exceeds 0.25 x width: the tree decides
        {10.0f, 2.0f, 0.5f},  // the leaf's quarter width
        {2.0f, 2.0f, 0.2f},   // never above 0.1 x size
    };
    for (const Case& c : cases)
    {
        CLeafNode* pLeaf = AddEditedLeaf();
        pLeaf->m_fWidth = c.fWidth;
        std::vector<NodeManipulatorRecord> records;
        pLeaf->GetManipulators().AddManipulators(records, 2, 1.0f, c.fTreeSize);
        ASSERT_EQ(7u, records.size());
        EXPECT_FLOAT_EQ(c.fScale, records[0].m_fScale) << &c - cases;
        pLeaf->SetDisabled(true);
    }
}

// Mode 2 needs seven records, but the list is cut to four. Kind 9 is used by none of the handles,
// so finding kinds 1 and 2 again proves that the refresh rewrote the records that fit. The 4 in
// the warning is the index of the first handle without a record.
TEST_F(LeafHandles, AListTooShortWarnsAndStops)
{
    CLeafNode* pLeaf = AddEditedLeaf();
    std::vector<NodeManipulatorRecord> records;
    pLeaf->GetManipulators().AddManipulators(records, 2, 1.0f, 100.0f);
    records.resize(4);
    for (NodeManipulatorRecord& record : records)
        record.m_nKind = 9;
    pLeaf->GetManipulators().RefreshManipulators(records, 2, 1.0f, 100.0f);
    EXPECT_EQ(1, records[0].m_nKind);
    EXPECT_EQ(2, records[3].m_nKind);
    const std::string strWarning =
        std::string("<warning>[INTERNAL WARNING]Node manipulator out of bounds [") + pLeaf->GetName() + ", 4].\n";
    EXPECT_NE(std::string::npos, m_app.ConsoleText().find(strWarning)) << m_app.ConsoleText();
}
} // namespace

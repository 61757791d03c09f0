/*
 * Checks how a node is placed on its parent and which visibility answers follow from its state.
 * The placement tests share a fixture whose root generates one child, then call PrepareCompute on
 * that child and look at position, frames and the valid-position flag. The visibility test builds
 * a new parent and child for each row of a table, applies one change and compares the queries.
 * Frames are nine floats, three per axis, and an extra rotation multiplies from the left.
 */
#include "RecordingSysApp.h"
#include "StandInGenerator.h"
#include "StandInNode.h"
#include "StandInTreeModel.h"
#include "ZelProperty.h"
#include "node/NodeEditRecord.h"
#include "node/FrameMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// A root of length 10 along Z with one child placed at 0.5.
class NodePlacement : public ::testing::Test
{
protected:
    // The order matters: the generators are linked, the placement callback is installed and the
    // root's length is set before Update, which creates the child that the last line picks up. The
    // callback captures this, so it must not run after the fixture is gone.
    NodePlacement()
    {
        m_pTrunk = m_model.AddGenerator("Trunk", 0);
        m_pBranch = m_model.AddGenerator("Branch", 1);
        m_model.Link(m_pTrunk, m_pBranch);
        m_pBranch->m_fnPlace = [this](uint32_t, std::vector<ChildPlacement>& placements) {
            ChildPlacement placement;
            placement.m_fAbsoluteStartPercent = 0.5f;
            placement.m_pGenerator = m_pBranch;
            placements.push_back(placement);
        };
        m_pRoot = static_cast<StandInNode*>(m_model.MakeRoot(m_pTrunk));
        m_pRoot->SetRecordFloat(StandInNode::kLengthProperty, 10.0f, nullptr);
        m_pRoot->Update(0);
        m_pNode = static_cast<StandInNode*>(dynamic_cast<CNode*>(m_pRoot->GetChildren().front()));
    }

    RecordingSysApp m_app;
    StandInTreeModel m_model;
    StandInGenerator* m_pTrunk = nullptr;
    StandInGenerator* m_pBranch = nullptr;
    StandInNode* m_pRoot = nullptr;
    StandInNode* m_pNode = nullptr;
};

// Without edits the child sits at 0.5 of a length of 10, so z is 5.
TEST_F(NodePlacement, ResolvesPositionFramesAndParentRadiusOnTheParent)
{
    ASSERT_FLOAT_EQ(m_pRoot->GetLength(), 10.0f);
    EXPECT_TRUE(m_pNode->PrepareCompute(nullptr, nullptr));
    EXPECT_TRUE(m_pNode->HasValidPosition());
    EXPECT_FLOAT_EQ(m_pNode->GetPosition().z, 5.0f);
    EXPECT_EQ(m_pNode->m_fClampedStartPercent, 0.5f);
    EXPECT_FLOAT_EQ(m_pNode->m_fPlacementScratch, 5.0f);
    EXPECT_EQ(m_pNode->m_fParentRadius, -1.0f);
    EXPECT_EQ(m_pNode->m_fParentRadiusAux, -1.0f);

    // Position edit clamped into [0, 1]; offsets along the node's own axes.
    NodeEditRecord* pEdits = m_pNode->Edits().CreateCommonEditProperties();
    // The edit adds to the generated position: 0.5 + 0.75 = 1.25, which is clamped to 1 and puts
    // the node at the parent's tip, z = 10, before the offsets.
    pEdits->m_pPosition->SetFloat(0.75);
    pEdits->m_pX->SetFloat(1.0);
    pEdits->m_pZ->SetFloat(2.0);
    EXPECT_TRUE(m_pNode->PrepareCompute(nullptr, nullptr));
    EXPECT_EQ(m_pNode->m_fClampedStartPercent, 1.0f);
    // Elements 0 to 2 are the node's first axis and 6 to 8 its third. The X offset of 1 and Z
    // offset of 2 therefore move the node along its own axes, not along the model's.
    const float* m = m_pNode->m_matFrame.m_af;
    EXPECT_FLOAT_EQ(m_pNode->GetPosition().x, 1.0f * m[0] + 2.0f * m[6]);
    EXPECT_FLOAT_EQ(m_pNode->GetPosition().y, 1.0f * m[1] + 2.0f * m[7]);
    EXPECT_FLOAT_EQ(m_pNode->GetPosition().z, 10.0f + 1.0f * m[2] + 2.0f * m[8]);
}

TEST_F(NodePlacement, AnExtraRotationTurnsBothFrames)
{
    ASSERT_TRUE(m_pNode->PrepareCompute(nullptr, nullptr));
    // Both frames are copied by value, because the second PrepareCompute writes its result into
    // the same members.
    const ZelMatrix3 frame = m_pNode->m_matFrame;
    const ZelMatrix3 startFrame = m_pNode->m_matStartFrame;
    ZelMatrix3 extra;
    extra.SetIdentity();
    extra.RotateZ(90.0f);
    ASSERT_TRUE(m_pNode->PrepareCompute(nullptr, &extra));
    const ZelMatrix3 expected = MultiplyFrames(extra, frame);
    const ZelMatrix3 expectedStart = MultiplyFrames(extra, startFrame);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_FLOAT_EQ(m_pNode->m_matFrame.m_af[i], expected.m_af[i]);
        EXPECT_FLOAT_EQ(m_pNode->m_matStartFrame.m_af[i], expectedStart.m_af[i]);
    }
}

TEST_F(NodePlacement, FramesMultiplyAxisByAxis)
{
    // Axis i of the product combines the axes of the right factor with row i
    // of the left one.
    ZelMatrix3 a;
    ZelMatrix3 b;
    for (int i = 0; i < 9; ++i)
    {
        a.m_af[i] = static_cast<float>(i + 1);
        b.m_af[i] = static_cast<float>(10 * (i + 1));
    }
    // Element 3 * row + column holds the result, so index 7 is row 2, column 1. The sums are 10 +
    // 80 + 210 = 300 and 140 + 400 + 720 = 1260, whole numbers that a float holds exactly, so no
    // tolerance is needed.
    const ZelMatrix3 c = MultiplyFrames(a, b);
    // Row 0 of a is (1, 2, 3); column 0 of b is (10, 40, 70).
    EXPECT_EQ(c.m_af[0], 1.0f * 10 + 2.0f * 40 + 3.0f * 70);
    // Row 2 of a is (7, 8, 9); column 1 of b is (20, 50, 80).
    EXPECT_EQ(c.m_af[7], 7.0f * 20 + 8.0f * 50 + 9.0f * 80);
}

TEST_F(NodePlacement, FailsWithoutParentOrLengthAndUnderThePlacementLimit)
{
    StandInNode orphan;
    // The flag is raised first so that the failing call has to clear it; a node that cannot be
    // placed must not keep an old position marked as valid.
    orphan.Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    EXPECT_FALSE(orphan.PrepareCompute(nullptr, nullptr));
    EXPECT_FALSE(orphan.HasValidPosition());
    EXPECT_EQ(m_app.CountConsole("<error>Attempting to compute node with no parent\n"), 1u);

    m_pRoot->m_fLength = 0.0f;
    EXPECT_FALSE(m_pNode->PrepareCompute(nullptr, nullptr));
    EXPECT_FALSE(m_pNode->HasValidPosition());
    // Restores the length, so the next refusal can only be due to the placement limit.
    m_pRoot->m_fLength = 10.0f;

    // With the placement limit a node whose counter was never reset is not placed.
    m_model.m_bPlacementLimit = true;
    m_pNode->m_iPlacementCount = CNode::kPlacementCountUnset;
    EXPECT_FALSE(m_pNode->PrepareCompute(nullptr, nullptr));
    // Any count other than the unset marker is not implied here; zero is the value shown to let
    // the node through while the limit is still on.
    m_pNode->m_iPlacementCount = 0;
    EXPECT_TRUE(m_pNode->PrepareCompute(nullptr, nullptr));
}

// --- visibility -----------------------------------------------------------------------------

enum Change
{
    // Each value names a single departure from a fully placed parent and child. Names with kParent
    // change the parent, kGeneratorHidden changes the child's generator, and the rest change the
    // child.
    kNone,
    kInvalid,
    kNoSkin,
    kCulled,
    kDeleted,
    kDisabled,
    kHidden,
    kFailed,
    kGeneratorHidden,
    kParentInvalid,
    kParentDeleted,
    kParentDisabled,
    kParentFailed,
    kParentHidden,
    kParentCulled,
};

// One row: the change to make and the answers expected from the child afterwards. bDrawable is the
// answer when ancestors are ignored and bDrawableWithAncestors when they are consulted, so rows
// where the two differ show which parent states matter for drawing.
struct VisibilityCase
{
    const char* name;
    Change eChange;
    bool bActive;
    bool bDrawable;
    bool bDrawableWithAncestors;
    bool bPlaced;
};

TEST_F(NodePlacement, VisibilityTests)
{
    // Active and drawable are independent: a culled node is inactive yet drawable, and one without
    // skin is active but not drawable. An ancestor without position, deleted or disabled blocks
    // drawing with ancestors, while a failed or hidden one only makes the child inactive. A culled
    // parent changes none of the answers.
    const VisibilityCase cases[] = {
        {"placed", kNone, true, true, true, true},
        {"no valid position", kInvalid, false, false, false, false},
        {"no skin", kNoSkin, true, false, false, true},
        {"culled", kCulled, false, true, true, true},
        {"deleted", kDeleted, false, false, false, false},
        {"disabled", kDisabled, false, false, false, false},
        {"hidden", kHidden, false, false, false, true},
        {"generation failed", kFailed, false, true, true, true},
        {"generator hidden", kGeneratorHidden, false, false, false, true},
        {"parent without position", kParentInvalid, false, true, false, true},
        {"parent deleted", kParentDeleted, false, true, false, true},
        {"parent disabled", kParentDisabled, false, true, false, true},
        {"parent generation failed", kParentFailed, false, true, true, true},
        {"parent hidden", kParentHidden, false, true, true, true},
        {"parent culled", kParentCulled, true, true, true, true},
    };
    for (const VisibilityCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every row gets its own model, so a flag or hidden generator from one row cannot carry
        // over to the next.
        StandInTreeModel model;
        StandInGenerator* pTrunk = model.AddGenerator("Trunk", 0);
        StandInGenerator* pBranch = model.AddGenerator("Branch", 1);
        CNode* pParent = model.MakeRoot(pTrunk);
        CNode* pNode = model.Adopt(std::make_unique<StandInNode>());
        pNode->m_pGenerator = pBranch;
        pNode->SetParent(pParent, true);
        // Parent and child both start with a valid position and skin, so any answer that differs
        // from the "placed" row comes from the one change below.
        for (CNode* p : {pParent, pNode})
        {
            p->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
            p->Flags().SetStateFlag(NodeFlags::kStateHasSkin, true);
        }
        switch (c.eChange)
        {
        case kInvalid: pNode->Flags().SetStateFlag(NodeFlags::kStateValidPosition, false); break;
        case kNoSkin: pNode->Flags().SetStateFlag(NodeFlags::kStateHasSkin, false); break;
        case kCulled: pNode->Flags().SetStateFlag(NodeFlags::kStateCulled, true); break;
        case kDeleted: pNode->Flags().SetNodeFlag(NodeFlags::kNodeDeleted, true); break;
        case kDisabled: pNode->SetDisabled(true); break;
        // The qualified name calls the ZelNode version directly, bypassing any override in a
        // derived class.
        case kHidden: pNode->ZelNode::SetHidden(true); break;
        case kFailed: pNode->Flags().SetNodeFlag(NodeFlags::kNodeGenerationFailed, true); break;
        case kGeneratorHidden: pBranch->SetHidden(true); break;
        case kParentInvalid: pParent->Flags().SetStateFlag(NodeFlags::kStateValidPosition, false); break;
        case kParentDeleted: pParent->Flags().SetNodeFlag(NodeFlags::kNodeDeleted, true); break;
        case kParentDisabled: pParent->SetDisabled(true); break;
        case kParentFailed: pParent->Flags().SetNodeFlag(NodeFlags::kNodeGenerationFailed, true); break;
        case kParentHidden: pParent->ZelNode::SetHidden(true); break;
        case kParentCulled: pParent->Flags().SetStateFlag(NodeFlags::kStateCulled, true); break;
        case kNone: break;
        }
        EXPECT_EQ(pNode->IsActiveInTree(), c.bActive);
        EXPECT_EQ(pNode->IsDrawable(false), c.bDrawable);
        EXPECT_EQ(pNode->IsDrawable(true), c.bDrawableWithAncestors);
        EXPECT_EQ(pNode->IsPlaced(), c.bPlaced);
        // IsPlacedSelf is held to the same column as IsPlaced, as the two agree in every row,
        // including those that change the parent.
        EXPECT_EQ(pNode->IsPlacedSelf(), c.bPlaced);
        // Being removed depends on the child's own state, so no parent change counts. It is not
        // the opposite of placed: a culled node is both removed and placed.
        EXPECT_EQ(pNode->IsRemoved(), c.eChange == kCulled || c.eChange == kDeleted || c.eChange == kDisabled);
    }
}

} // namespace

/*
 * Checks when a node passes a drawing request on to its children, for five kinds of pass. Each row
 * of kCases names a setup and says which passes must reach the child. The fixture builds a parent
 * with one child, Apply turns the row's setup into flags and model state, and the test runs the
 * five passes on the parent and compares the child's counters. Apply has to come before the
 * passes, since they read that state.
 */
#include "RecordingSysApp.h"
#include "StandInGenerator.h"
#include "StandInNode.h"
#include "StandInTreeModel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace
{

// The order matters: Apply treats everything from kDegradingNodeSelected to
// kDegradingBelowLevelLimit as degrading. A new degrading setup belongs inside that range, any
// other outside it.
enum PassSetup
{
    kPlain,
    kNoRecursion,
    kOnlyLeavesBelow,
    kHidden,
    kDisabled,
    kDeleted,
    kGenerationFailed,
    kDegradingNodeSelected,
    kDegradingNodeSelectedInstancePass,
    kDegradingGeneratorSelected,
    kDegradingAtLevelLimit,
    kDegradingBelowLevelLimit,
    kDrawEverythingNodeSelected,
};

// Whether each pass reaches the child of the node set up as described.
struct Case
{
    const char* name;
    PassSetup eSetup;
    bool bBranch;
    bool bLeafMesh;
    bool bSelection;
    bool bInstance;
    bool bOverlays;
};

// Rows are best read in pairs. The two "node selected" degrading rows differ only in the instance
// pass, which lets instance geometry alone through; the last row has the same selection without
// degrading, and nothing is held back.
const Case kCases[] = {
    {"plain", kPlain, true, true, true, true, true},
    {"no recursion", kNoRecursion, false, false, false, true, true},
    {"only leaves below", kOnlyLeavesBelow, false, true, true, true, true},
    {"hidden", kHidden, false, false, false, false, false},
    {"disabled", kDisabled, false, false, false, false, false},
    {"deleted", kDeleted, false, false, false, false, false},
    {"generation failed", kGenerationFailed, true, true, false, false, false},
    {"degrading, node selected", kDegradingNodeSelected, false, false, false, false, false},
    {"degrading, node selected, instance pass", kDegradingNodeSelectedInstancePass, false, false, false, true,
     false},
    {"degrading, generator selected", kDegradingGeneratorSelected, false, false, false, false, false},
    {"degrading, level at the limit", kDegradingAtLevelLimit, false, false, false, false, false},
    {"degrading, level below the limit", kDegradingBelowLevelLimit, true, true, true, true, true},
    {"drawing everything, node selected", kDrawEverythingNodeSelected, true, true, true, true, true},
};

class NodeRenderPass : public ::testing::TestWithParam<Case>
{
protected:
    NodeRenderPass()
    {
        m_pTrunk = m_model.AddGenerator("Trunk", 1);
        m_pLeaves = m_model.AddGenerator("Leaves", 2);
        m_model.Link(m_pTrunk, m_pLeaves);
        // Exactly one child is generated, so front() below is valid and each counter can only be 0
        // or 1.
        m_pLeaves->m_nChildren = 1;
        m_pParent = static_cast<StandInNode*>(m_model.MakeRoot(m_pTrunk));
        m_pParent->ChildGeneration().GenerateChildren();
        m_pChild = static_cast<StandInNode*>(dynamic_cast<CNode*>(m_pParent->GetChildren().front()));
    }

    void Apply(PassSetup eSetup)
    {
        ModelComputeState& state = m_model.m_state;
        const bool bDegrading = eSetup >= kDegradingNodeSelected && eSetup <= kDegradingBelowLevelLimit;
        state.m_bDrawEverything = !bDegrading;
        // Only the at-limit setup uses 1. The selection setups keep 5, as the below-limit row
        // does, so their refusals come from the selection and not from the level.
        state.m_nLevelLimit = eSetup == kDegradingAtLevelLimit ? 1 : 5;
        switch (eSetup)
        {
        case kOnlyLeavesBelow:
            m_pTrunk->m_bOnlyLeavesBelow = true;
            break;
        case kHidden:
            m_pParent->ZelNode::SetHidden(true);
            break;
        case kDisabled:
            m_pParent->SetDisabled(true);
            break;
        case kDeleted:
            m_pParent->Flags().SetNodeFlag(NodeFlags::kNodeDeleted, true);
            break;
        case kGenerationFailed:
            m_pParent->Flags().SetNodeFlag(NodeFlags::kNodeGenerationFailed, true);
            break;
        // Needs the selection too, so it falls through to the selecting case after switching on
        // the instance pass.
        case kDegradingNodeSelectedInstancePass:
            m_model.m_bInstancePass = true;
            [[fallthrough]];
        case kDegradingNodeSelected:
        case kDrawEverythingNodeSelected:
            m_pParent->ZelSandboxIcon::SetSelected(true);
            break;
        case kDegradingGeneratorSelected:
            m_pTrunk->SetSelected(true);
            break;
        // The plain and the two level setups are complete by now; kNoRecursion acts through the
        // argument the test passes.
        default:
            break;
        }
    }

    RecordingSysApp m_app;
    StandInTreeModel m_model;
    StandInGenerator* m_pTrunk = nullptr;
    StandInGenerator* m_pLeaves = nullptr;
    StandInNode* m_pParent = nullptr;
    StandInNode* m_pChild = nullptr;
};

TEST_P(NodeRenderPass, DescendsIntoTheChildrenWhenTheRuleAllows)
{
    const Case& c = GetParam();
    Apply(c.eSetup);
    const bool bRecurse = c.eSetup != kNoRecursion;

    m_pParent->GetDrawing().AddGeometry(GeometryPass::Branch, 0, bRecurse, -1, 0, nullptr, nullptr);
    m_pParent->GetDrawing().AddGeometry(GeometryPass::LeafMesh, 0, bRecurse, -1, 1, nullptr, nullptr);
    m_pParent->GetDrawing().AddSelectionOverlay(bRecurse, 0, nullptr, nullptr, false, false);
    // This call takes no recursion argument, so the "no recursion" row still expects it to reach
    // the child. The overlay pass does take one, yet that row expects it to arrive as well.
    m_pParent->GetDrawing().AddInstanceGeometry(&m_model, 0, 0, 1, false);
    m_pParent->GetDrawing().DrawOverlays(bRecurse, 0);

    EXPECT_EQ(m_pParent->m_nBranchPasses, 1) << "the node itself is always asked";
    EXPECT_EQ(m_pChild->m_nBranchPasses, c.bBranch ? 1 : 0);
    EXPECT_EQ(m_pChild->m_nLeafPasses, c.bLeafMesh ? 1 : 0);
    EXPECT_EQ(m_pChild->m_nSelectionPasses, c.bSelection ? 1 : 0);
    EXPECT_EQ(m_pChild->m_nInstancePasses, c.bInstance ? 1 : 0);
    EXPECT_EQ(m_pChild->m_nOverlayPasses, c.bOverlays ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rule, NodeRenderPass, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string strName;
                             // Test names may hold only letters, digits and underscores, so "only
                             // leaves below" becomes only_leaves_below. Two rows must not end up
                             // with the same name. The cast keeps isalnum defined for negative
                             // char values.
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 strName += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return strName;
                         });

} // namespace

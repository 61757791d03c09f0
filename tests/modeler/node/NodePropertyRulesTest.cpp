/*
 * Checks how a node's property questions and button presses are shared between the node itself,
 * which handles the clear button, and a replaceable rules object. ButtonNode hands out its own
 * ButtonRules, so a test steers the node by setting fields of m_rules and then asks or presses
 * through the node. The property pointers come from CreateCommonEditProperties, which each test
 * calls first. Whether a clear ran is read from the two flags that MarkEdited sets.
 */
#include "StandInNode.h"
#include "ZelProperty.h"
#include "node/DefaultNodePropertyRules.h"
#include "node/NodeEditRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A kind with one push button of its own that records its presses and may
// refuse them, as a kind does while the document is busy.
class ButtonRules : public DefaultNodePropertyRules
{
public:
    bool IsActionProperty(ZelProperty* pProperty) const override
    {
        // m_pButton starts out null, so without the null test a null property would count as this
        // kind's button.
        return pProperty != nullptr && pProperty == m_pButton;
    }
    bool DoAction(ZelProperty* pProperty) const override
    {
        // The press is recorded before the answer is given, so a refused press still shows up in
        // m_vPresses. DoAction is const, hence the mutable list.
        m_vPresses.push_back(pProperty);
        return m_bTakesPresses;
    }

    ZelProperty* m_pButton = nullptr;
    bool m_bTakesPresses = true;
    mutable std::vector<ZelProperty*> m_vPresses;
};

class ButtonNode : public StandInNode
{
public:
    const NodePropertyRules& GetPropertyRules() const override { return m_rules; }
    ButtonRules m_rules;
};

// A node whose edits show whether the clear button ran: deleted and edited
// until it does.
void MarkEdited(CNode& node)
{
    node.Flags().SetNodeFlag(NodeFlags::kNodeDeleted, true);
    node.Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
}

TEST(NodePropertyRules, AKindWithoutRulesAnswersAsThePropertyBarBase)
{
    StandInNode node;
    NodeEditRecord* pEdits = node.Edits().CreateCommonEditProperties();
    for (ZelProperty* pProperty : {pEdits->m_pPosition, pEdits->m_pChildrenCount, pEdits->m_pClear})
    {
        EXPECT_TRUE(node.IsPropertyEnabled(pProperty)) << pProperty->GetName();
        EXPECT_FALSE(node.HasRandomizeButton(pProperty)) << pProperty->GetName();
    }
    // The list starts with one entry, so the checks below show that the base rules neither clear
    // it nor add to it.
    std::vector<CVerdaxionBaseObject::PropertyGroup> groups{{"Kept", "Kept:", ""}};
    node.GetPropertyGroups(groups);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].strLabel, "Kept");
    EXPECT_TRUE(node.IsActionProperty(pEdits->m_pClear));
    EXPECT_FALSE(node.IsActionProperty(pEdits->m_pPosition));
    EXPECT_EQ(node.GetPropertyRules().GetMaterialIndexOf(0), 0);
    EXPECT_EQ(node.GetPropertyRules().GetSecondaryMaterialIndexOf(0), 0);
}

TEST(NodePropertyRules, TheKindsButtonsJoinTheClearButton)
{
    ButtonNode node;
    NodeEditRecord* pEdits = node.Edits().CreateCommonEditProperties();
    // The position is no button by default, so a yes for it can only come from the rules.
    node.m_rules.m_pButton = pEdits->m_pPosition;
    EXPECT_TRUE(node.IsActionProperty(pEdits->m_pPosition));
    EXPECT_TRUE(node.IsActionProperty(pEdits->m_pClear));
    EXPECT_FALSE(node.IsActionProperty(pEdits->m_pSize));
    EXPECT_FALSE(node.IsActionProperty(nullptr));

    // The kind's own button reaches the kind and leaves the edits alone.
    MarkEdited(node);
    node.DoAction(pEdits->m_pPosition);
    EXPECT_EQ(node.m_rules.m_vPresses, std::vector<ZelProperty*>{pEdits->m_pPosition});
    EXPECT_TRUE(node.Flags().IsNodeDeleted());
    EXPECT_TRUE(node.Flags().IsEdited());
}

TEST(NodePropertyRules, TheClearButtonRunsOnlyWhileTheKindTakesPresses)
{
    for (bool bTakesPresses : {true, false})
    {
        SCOPED_TRACE(bTakesPresses ? "takes presses" : "busy");
        ButtonNode node;
        NodeEditRecord* pEdits = node.Edits().CreateCommonEditProperties();
        node.m_rules.m_bTakesPresses = bTakesPresses;
        MarkEdited(node);
        node.DoAction(pEdits->m_pClear);
        EXPECT_EQ(node.m_rules.m_vPresses, std::vector<ZelProperty*>{pEdits->m_pClear}) << "the kind is asked first";
        // A taken press clears both flags; a refused one leaves both set, so the expected value is
        // the opposite of bTakesPresses.
        EXPECT_EQ(node.Flags().IsNodeDeleted(), !bTakesPresses);
        EXPECT_EQ(node.Flags().IsEdited(), !bTakesPresses);
    }
}

} // namespace

/*
 * Checks how the selection actions move from the selected objects to their siblings, parents,
 * children and descendants, once for nodes in node editing and once for generators. Both fixtures
 * build a small tree, and table rows give the starting selection, the action and the selection
 * expected afterwards. Each row begins by deselecting everything, so no row depends on the one
 * before it. A separate test covers the one action whose result depends on earlier selections.
 */
#include "EditingTestFixture.h"

#include "nodes/start/StartNode.h"

#include <string>
#include <vector>

namespace
{

// Node editing: a0 (A) on the root node carries b0..b3 (B); b1 carries c0
// and the hidden c1 (C); b3 carries its only child d0 (D).
class NodeSelectionActions : public EditingTest
{
protected:
    void SetUp() override
    {
        CGenerator* pA = MakeGenerator("A", m_model.GetTreeGenerator());
        CGenerator* pB = MakeGenerator("B", pA);
        CGenerator* pC = MakeGenerator("C", pB);
        CGenerator* pD = MakeGenerator("D", pB);
        a0 = AddNodes(pA, m_model.GetRootNode(), 1)[0];
        b = AddNodes(pB, a0, 4);
        const std::vector<CNode*> c = AddNodes(pC, b[1], 2);
        c0 = c[0];
        c1 = c[1];
        // Hidden to tell two actions apart: selecting all children of b[1] includes c1, while
        // selecting its descendants leaves it out.
        c1->ZelNode::SetHidden(true);
        d0 = AddNodes(pD, b[3], 1)[0];
        // An object that is not a node, used to see whether an action drops or keeps the rest of
        // the selection.
        m_pForce = AddForce(0);
        m_model.GetEditTools().SetNodeEditing(true);
        // The expected lists are written in this order, since the selected objects are collected
        // from this list and not in the order they were selected.
        m_universe = {a0, b[0], b[1], b[2], b[3], c0, c1, d0, m_pForce};
        // A node makes its edit properties when first selected for editing,
        // which asks for view updates of its own: done here, before the
        // actions are counted.
        for (CNode* pNode : {a0, b[0], b[1], b[2], b[3], c0, c1, d0})
            pNode->Edits().PrepareNodeEditing();
    }

    // Deselects everything first, so that exactly the given objects are selected afterwards.
    void Select(const std::vector<ZelDisplayObject*>& objects)
    {
        m_model.GetEditTools().SelectAll(false);
        for (ZelDisplayObject* pObject : objects)
            pObject->SetSelected(true);
    }

    std::vector<ZelDisplayObject*> Selected() const { return SelectedOf(m_universe); }

    CNode* a0 = nullptr;
    std::vector<CNode*> b;
    CNode* c0 = nullptr;
    CNode* c1 = nullptr;
    CNode* d0 = nullptr;
    KindForce* m_pForce = nullptr;
    std::vector<ZelDisplayObject*> m_universe;
};

// An action with nowhere to go keeps the selection, as for the parent of a0 or the child of c0.
// With several objects selected, each one contributes its own target and shared targets appear
// once: b[0] and b[3] both lead to a0, c1 leads to b[1], so the result is a0 and b[1].
TEST_F(NodeSelectionActions, EachActionMovesTheSelectionThroughTheNodes)
{
    struct Case
    {
        const char* pName;
        std::vector<ZelDisplayObject*> start;
        int nAction;
        std::vector<ZelDisplayObject*> expected;
    };
    // The row that starts with b[0] and b[1] expects b[1] and b[2], so the targets have to be
    // found from the selection as it was before the action; clearing and setting bits one node at
    // a time could lose b[1].
    const Case cases[] = {
        {"next sibling", {b[1]}, TreeEditTools::kSelectNextSibling, {b[2]}},
        {"next sibling wraps to the first", {b[3]}, TreeEditTools::kSelectNextSibling, {b[0]}},
        {"previous sibling", {b[1]}, TreeEditTools::kSelectPreviousSibling, {b[0]}},
        {"previous sibling wraps to the last", {b[0]}, TreeEditTools::kSelectPreviousSibling, {b[3]}},
        {"next sibling of an only child", {d0}, TreeEditTools::kSelectNextSibling, {d0}},
        {"previous sibling of an only child", {d0}, TreeEditTools::kSelectPreviousSibling, {d0}},
        {"next sibling of each selected sibling", {b[0], b[1]}, TreeEditTools::kSelectNextSibling, {b[1], b[2]}},
        {"all siblings", {b[2]}, TreeEditTools::kSelectAllSiblings, {b[0], b[1], b[2], b[3]}},
        {"parent", {c0}, TreeEditTools::kSelectParent, {b[1]}},
        {"parent of several children", {b[0], b[3], c1}, TreeEditTools::kSelectParent, {a0, b[1]}},
        {"parent below the root node keeps the selection", {a0}, TreeEditTools::kSelectParent, {a0}},
        {"child never selected before is the first", {a0}, TreeEditTools::kSelectChild, {b[0]}},
        {"child of a node without children keeps the selection", {c0}, TreeEditTools::kSelectChild, {c0}},
        {"all children", {a0}, TreeEditTools::kSelectAllChildren, {b[0], b[1], b[2], b[3]}},
        {"all children replace the rest of the selection", {b[1], m_pForce}, TreeEditTools::kSelectAllChildren,
         {c0, c1}},
        {"descendants add the shown ones", {b[1], m_pForce}, TreeEditTools::kSelectDescendants, {b[1], c0, m_pForce}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Select(c.start);
        // Comes after Select(), whose own requests would otherwise be counted with those of the
        // action.
        m_app.ClearRecords();
        m_model.GetEditTools().ApplySelectionAction(c.nAction);
        EXPECT_EQ(c.expected, Selected());
        // One recompute and one view update per action, however many objects change and even if
        // the selection stays the same.
        EXPECT_EQ(1, m_app.RecomputeRequests());
        EXPECT_EQ(1, m_app.ViewUpdateRequests());
    }
}

// Going up from b[2] to a0 and down again returns to b[2]. Without the earlier selection the child
// action would give b[0], as the table above expects.
TEST_F(NodeSelectionActions, ChildReturnsToTheChildSelectedLast)
{
    Select({b[2]});
    // The contents are not looked at; the calls are there for the effect that gathering has on the
    // model between the actions.
    std::vector<ZelDisplayObject*> gathered;
    m_model.GetEditTools().GatherSelection(gathered, true);
    m_model.GetEditTools().ApplySelectionAction(TreeEditTools::kSelectParent);
    ASSERT_EQ((std::vector<ZelDisplayObject*>{a0}), Selected());
    m_model.GetEditTools().GatherSelection(gathered, true);

    // Only a0 is selected here, so the way back to b[2] has to come from what was remembered and
    // not from the current selection.
    m_model.GetEditTools().ApplySelectionAction(TreeEditTools::kSelectChild);
    EXPECT_EQ((std::vector<ZelDisplayObject*>{b[2]}), Selected());
}

// Generators: Tree -> A -> B, C, D (in link order); B -> E, its only child.
class GeneratorSelectionActions : public EditingTest
{
protected:
    // B, C and D are made in this order under A, which is the sibling order the rows rely on:
    // after D comes B again. Node editing is not switched on here, so the actions work on the
    // generators.
    void SetUp() override
    {
        m_pTree = m_model.GetTreeGenerator();
        m_pA = MakeGenerator("A", m_pTree);
        m_pB = MakeGenerator("B", m_pA);
        m_pC = MakeGenerator("C", m_pA);
        m_pD = MakeGenerator("D", m_pA);
        m_pE = MakeGenerator("E", m_pB);
    }

    CGenerator* m_pTree = nullptr;
    CGenerator* m_pA = nullptr;
    CGenerator* m_pB = nullptr;
    CGenerator* m_pC = nullptr;
    CGenerator* m_pD = nullptr;
    CGenerator* m_pE = nullptr;
};

// The tree generator has neither siblings nor a parent, so those actions leave it selected. For
// descendants the start stays selected and the generators below are added: B and D become B, D and
// E, as D has none.
TEST_F(GeneratorSelectionActions, EachActionMovesTheSelectionThroughTheLinks)
{
    struct Case
    {
        const char* pName;
        std::vector<CGenerator*> start;
        int nAction;
        std::vector<CGenerator*> expected;
    };
    const Case cases[] = {
        {"next sibling", {m_pB}, TreeEditTools::kSelectNextSibling, {m_pC}},
        {"next sibling wraps to the first", {m_pD}, TreeEditTools::kSelectNextSibling, {m_pB}},
        {"previous sibling", {m_pC}, TreeEditTools::kSelectPreviousSibling, {m_pB}},
        {"previous sibling wraps to the last", {m_pB}, TreeEditTools::kSelectPreviousSibling, {m_pD}},
        {"next sibling of an only child", {m_pE}, TreeEditTools::kSelectNextSibling, {m_pE}},
        {"previous sibling of an only child", {m_pE}, TreeEditTools::kSelectPreviousSibling, {m_pE}},
        {"all siblings", {m_pC}, TreeEditTools::kSelectAllSiblings, {m_pB, m_pC, m_pD}},
        {"the root generator has no siblings", {m_pTree}, TreeEditTools::kSelectNextSibling, {m_pTree}},
        {"parent", {m_pE}, TreeEditTools::kSelectParent, {m_pB}},
        {"parent of the root generator keeps the selection", {m_pTree}, TreeEditTools::kSelectParent, {m_pTree}},
        {"child is the first child", {m_pA}, TreeEditTools::kSelectChild, {m_pB}},
        {"child of a generator without children keeps the selection", {m_pD}, TreeEditTools::kSelectChild, {m_pD}},
        {"all children", {m_pA}, TreeEditTools::kSelectAllChildren, {m_pB, m_pC, m_pD}},
        {"descendants add", {m_pB, m_pD}, TreeEditTools::kSelectDescendants, {m_pB, m_pD, m_pE}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_model.GetEditTools().SelectAll(false);
        for (CGenerator* pGenerator : c.start)
            pGenerator->SetSelected(true);
        m_model.GetEditTools().ApplySelectionAction(c.nAction);
        // Collected from the model's own generator list, so the expected generators are written in
        // the order they were created.
        EXPECT_EQ(c.expected, SelectedOf(m_model.GetGenerators()));
    }
}

} // namespace

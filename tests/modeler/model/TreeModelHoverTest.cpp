/*
 * Checks which objects the model accepts as the object under the mouse, when it forgets them, and
 * which box a selection of generators covers. The fixture hangs a leaf and a branch that can be
 * drawn by hand below the root node, each under its own generator, and adds a tree window whose
 * space-bar state is a plain member. The tests choose the active display system, set the hover
 * object, and read back the object and the dirty flag.
 */
#include "EditingTestFixture.h"

#include "document/TreeDocument.h"
#include "forces/CCollisionObject.h"
#include "nodes/start/StartNode.h"

#include <memory>

namespace
{

// A tree window whose space-bar navigation a test switches.
class SpaceBarWindow : public CTreeDocument
{
public:
    bool IsSpaceBarNavigation() const override { return m_bSpaceBar; }
    bool m_bSpaceBar = false;
};

// A branch node: one that can be drawn by hand.
class BranchNode : public CPlaceholderNode
{
public:
    BranchNode() : CPlaceholderNode("Spine") {}
    const NodeKindTraits& GetKindTraits() const override
    {
        // Built once on the first call and kept for the whole run, because the function returns a
        // reference that has to outlive the call.
        static const NodeKindTraits kBranch = [] {
            NodeKindTraits traits;
            traits.m_bSupportsHandDrawn = true;
            return traits;
        }();
        return kBranch;
    }
};

class Hover : public EditingTest
{
protected:
    void SetUp() override
    {
        m_pGenerator = MakeGenerator("B", m_model.GetTreeGenerator());
        // A node of a kind that is never drawn by hand.
        m_pLeaves = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf));
        CreateLink(&m_model, m_model.GetTreeGenerator(), m_pLeaves);
        m_pLeaf = AddNodes(m_pLeaves, m_model.GetRootNode(), 1)[0];
        // Wired up by hand because the node is of the type above: it needs its generator pointer,
        // a place in the generator's list and a parent.
        m_pBranch = new BranchNode();
        m_pBranch->m_pGenerator = m_pGenerator;
        m_pGenerator->AddNode(m_pBranch);
        m_model.GetRootNode()->AddChild(m_pBranch, true);
    }

    CGenerator* m_pGenerator = nullptr;
    CGenerator* m_pLeaves = nullptr;
    CNode* m_pLeaf = nullptr;
    CNode* m_pBranch = nullptr;
    SpaceBarWindow m_window;
};

TEST_F(Hover, SpaceBarNavigationOnlyTakesBranchNodesOfUnlockedGenerators)
{
    struct Case
    {
        const char* pName;
        bool bWindow;
        bool bSpaceBar;
        bool bLocked;
        ZelDisplayObject* pObject;
        bool bTaken;
    };
    // The filter needs both the tree window and the space bar: the first two rows lack one of them
    // and are taken in spite of the lock. The last two rows differ in the lock alone, which
    // decides whether the branch is taken.
    const Case cases[] = {
        {"no tree window", false, true, true, m_pGenerator, true},
        {"no space bar", true, false, true, m_pLeaf, true},
        {"generator under the space bar", true, true, false, m_pGenerator, false},
        {"other node under the space bar", true, true, false, m_pLeaf, false},
        {"branch of a locked source", true, true, true, m_pBranch, false},
        {"branch of an unlocked generator", true, true, false, m_pBranch, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Starts each case without a hover object. The flag is cleared second, since dropping the
        // object of the case before can itself mark the outline.
        m_model.GetHover().SetHoverObject(nullptr);
        m_model.GetHover().ClearHoverDirty();
        // The two pointers have different types, so one is cast to the common base to give the
        // conditional a single type.
        m_app.m_pActiveDisplaySystem = c.bWindow ? static_cast<ZelDisplaySystem*>(&m_window) : &m_view;
        m_window.m_bSpaceBar = c.bSpaceBar;
        m_pGenerator->GetLinkRoles().SetHandDrawnSource(c.bLocked);
        m_model.GetHover().SetHoverObject(c.pObject);
        EXPECT_EQ(c.bTaken ? c.pObject : nullptr, m_model.GetHover().GetHoverObject());
        EXPECT_EQ(c.bTaken, m_model.GetHover().IsHoverDirty()) << "only a change marks the outline";
    }
}

TEST_F(Hover, TheHoverObjectNeverOutlivesItsObject)
{
    // Deleted through the model.
    CGenerator* pGone = MakeGenerator("C", m_model.GetTreeGenerator());
    m_model.GetHover().SetHoverObject(pGone);
    // Cleared so that the mark checked below can only come from the deletion.
    m_model.GetHover().ClearHoverDirty();
    ASSERT_TRUE(m_model.DeleteObjects({pGone}, true));
    EXPECT_EQ(nullptr, m_model.GetHover().GetHoverObject());
    EXPECT_TRUE(m_model.GetHover().IsHoverDirty());

    // Destroyed without being deleted first.
    {
        // Ends with the block and never passes through the model's deletion, so the destruction
        // itself has to clear the hover object.
        CCollisionObject loose(&m_model.GetForceModel());
        m_model.GetHover().SetHoverObject(&loose);
        EXPECT_EQ(&loose, m_model.GetHover().GetHoverObject());
    }
    EXPECT_EQ(nullptr, m_model.GetHover().GetHoverObject());
    m_model.GetHover().SetHoverObject(nullptr);

    // Switching node editing forgets the object under the mouse.
    m_model.GetHover().SetHoverObject(m_pLeaf);
    m_model.GetEditTools().ToggleNodeEditing();
    EXPECT_EQ(nullptr, m_model.GetHover().GetHoverObject());
}

TEST_F(Hover, SelectionBoundsCoverTheSelectedGeneratorsNodes)
{
    CGenerator* pOther = MakeGenerator("C", m_model.GetTreeGenerator());
    CNode* pFar = AddNodes(pOther, m_model.GetRootNode(), 1)[0];
    // Belongs to a generator that stays unselected. If it were counted, the box would reach out to
    // 11.
    pFar->SetBounds(ZelBox(10, 10, 10, 11, 11, 11));
    m_pLeaf->SetBounds(ZelBox(-1, 0, 0, 0, 1, 1));
    m_pBranch->SetBounds(ZelBox(0, -2, 0, 1, 0, 3));

    // With nothing selected there is no box, and the result is an invalid one.
    EXPECT_FALSE(m_model.GetEditTools().GetSelectionBounds().IsValid());
    m_pGenerator->SetSelected(true);
    m_pLeaves->SetSelected(true);
    // The smallest corner of the two boxes is (-1, -2, 0) and the largest (1, 1, 3); each axis is
    // taken on its own.
    EXPECT_EQ(ZelBox(-1, -2, 0, 1, 1, 3), m_model.GetEditTools().GetSelectionBounds());
}

} // namespace

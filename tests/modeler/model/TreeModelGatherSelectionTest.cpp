/*
 * Checks how the edit tools gather the selected objects of a scene into one list, count them by
 * kind and refresh the node indices a generator remembers. The fixture builds a scene with the
 * kinds involved and deselects everything, and the tests then set selection flags and compare the
 * list, the counts and the marks. The counts belong to the latest gathering, so they have to be
 * read before the next one.
 */
#include "EditingTestFixture.h"

#include "ZelLight.h"
#include "forces/CCollisionObject.h"
#include "forces/CControlPoint.h"
#include "nodes/start/StartNode.h"

#include <memory>
#include <vector>

namespace
{

// A mesh force and another force, a link, a collision object, a curve point
// and a handle, and generator B with three nodes on the root node.
class GatherSelection : public EditingTest
{
protected:
    void SetUp() override
    {
        m_pB = MakeGenerator("B", m_model.GetTreeGenerator());
        m_vNodes = AddNodes(m_pB, m_model.GetRootNode(), 3);
        m_pMesh = AddForce(CForceObject::kMeshForce);
        m_pOther = AddForce(2);
        m_pCollision = CreateCollisionObject(&m_model);
        m_pAnchor = std::make_unique<CControlPoint>();
        m_pHandle = std::make_unique<CControlPoint>();
        m_pHandle->SetKind(CControlPoint::kOutHandle);
        m_model.GetEditTools().AddControlPoint(m_pAnchor.get());
        m_model.GetEditTools().AddControlPoint(m_pHandle.get());
        // Removes any selection left by creating the objects, so that a test starts from the flags
        // it sets itself.
        m_model.GetEditTools().SelectAll(false);
    }

    CGenerator* m_pB = nullptr;
    std::vector<CNode*> m_vNodes;
    KindForce* m_pMesh = nullptr;
    KindForce* m_pOther = nullptr;
    CCollisionObject* m_pCollision = nullptr;
    // The fixture owns both points and the edit tools are handed raw pointers, so the points must
    // stay alive as long as a test uses those tools.
    std::unique_ptr<CControlPoint> m_pAnchor;
    std::unique_ptr<CControlPoint> m_pHandle;
};

TEST_F(GatherSelection, ListsAndCountsEveryKindInItsOrder)
{
    CLink* pLink = m_model.GetLinks().front();
    m_model.GetEditTools().SetNodeEditing(true);
    // Node 2 is selected before node 0, yet the list below has node 0 first: the order follows the
    // model, not the sequence of selecting.
    for (ZelDisplayObject* pObject : std::vector<ZelDisplayObject*>{
             m_pMesh, pLink, m_pCollision, m_pAnchor.get(), m_pHandle.get(), m_pB, m_vNodes[2], m_vNodes[0]})
        pObject->SetSelected(true);

    std::vector<ZelDisplayObject*> selected;
    m_model.GetEditTools().GatherSelection(selected, false);
    EXPECT_EQ((std::vector<ZelDisplayObject*>{m_pMesh, pLink, m_pCollision, m_pAnchor.get(), m_pHandle.get(), m_pB,
                                             m_vNodes[0], m_vNodes[2]}),
              selected);
    const SelectionCounts& counts = m_model.GetEditTools().GetSelectionCounts();
    // The first two counts cover all forces, selected or not; only the mesh force is selected. The
    // handle counts as a control point but not as an anchor, hence 2 and 1.
    EXPECT_EQ(2, counts.m_nForces);
    EXPECT_EQ(1, counts.m_nMeshForces);
    EXPECT_EQ(1, counts.m_nSelectedForces);
    EXPECT_EQ(1, counts.m_nSelectedMeshForces);
    EXPECT_EQ(0, counts.m_nSelectedOtherForces);
    EXPECT_EQ(1, counts.m_nSelectedLinks);
    EXPECT_EQ(1, counts.m_nSelectedCollisionObjects);
    EXPECT_EQ(2, counts.m_nSelectedControlPoints);
    EXPECT_EQ(1, counts.m_nSelectedAnchorPoints);
    EXPECT_EQ(1, counts.m_nSelectedGenerators);
    EXPECT_EQ(2, counts.m_nSelectedNodes);
    // One force, one link, one collision object, two control points, one generator and two nodes
    // make 8. The light selected below raises this to 9.
    EXPECT_EQ(8, m_model.GetEditTools().CountSelectedObjects());
    // B remembers exactly its selected nodes, whatever it remembered before.
    EXPECT_EQ((std::vector<uint32_t>{0, 2}), m_pB->GetNodeSelection().GetRememberedNodes());
    EXPECT_TRUE(m_pB->GetNodeSelection().HasModelMark());
    m_model.GetLight()->SetSelected(true);
    EXPECT_EQ(9, m_model.GetEditTools().CountSelectedObjects());

    // Generators and nodes only: the scene objects stay out and uncounted.
    m_vNodes[0]->SetSelected(false);
    selected.clear();
    m_model.GetEditTools().GatherSelection(selected, true);
    EXPECT_EQ((std::vector<ZelDisplayObject*>{m_pB, m_vNodes[2]}), selected);
    // The mesh force is still selected, but this mode resets the scene counts to 0, including the
    // total of forces that was 2 before.
    EXPECT_EQ(0, m_model.GetEditTools().GetSelectionCounts().m_nSelectedForces);
    EXPECT_EQ(0, m_model.GetEditTools().GetSelectionCounts().m_nForces);
    EXPECT_EQ((std::vector<uint32_t>{2}), m_pB->GetNodeSelection().GetRememberedNodes());
    // The answer comes from the objects' present flags, not from their being in the list: the same
    // list gives false once everything is deselected.
    EXPECT_TRUE(TreeEditTools::AnyObjectSelected(selected));
    m_model.GetEditTools().SelectAll(false);
    EXPECT_FALSE(TreeEditTools::AnyObjectSelected(selected));

    // Without a selected generator to mark them, the used marks start over.
    m_pMesh->SetUsed(true);
    m_model.GetEditTools().GatherSelection(selected, false);
    EXPECT_FALSE(m_pMesh->IsUsed());
}

TEST_F(GatherSelection, SelectAllAndTheManipulablesReachTheControlPoints)
{
    m_model.GetEditTools().SelectAll(true);
    EXPECT_TRUE(m_pAnchor->IsSelected());
    EXPECT_TRUE(m_pHandle->IsSelected());
    std::vector<ZelDisplayObject*> manipulables;
    // The force passed as the second argument is left out of the result, and so are the link, the
    // collision object and the generator.
    m_model.GetEditTools().CollectSelectedManipulables(manipulables, m_pOther);
    EXPECT_EQ((std::vector<ZelDisplayObject*>{m_pMesh, m_pAnchor.get(), m_pHandle.get()}), manipulables);
    m_model.GetEditTools().SelectAll(false);
    EXPECT_FALSE(m_pAnchor->IsSelected());
}

} // namespace

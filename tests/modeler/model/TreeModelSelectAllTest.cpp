/*
 * Fills a model with one object of each kind that select-all reaches, then selects and deselects
 * everything and checks each object. Nodes are checked separately, and only for losing their
 * selection.
 */
#include "ModelTestFixture.h"

#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CLink.h"
#include "nodes/start/StartNode.h"

#include <vector>

namespace
{

class TreeModelSelectAll : public ModelTest
{
protected:
    // Every object SelectAll reaches, nodes left out (outside node editing
    // selecting a node selects its generator instead).
    std::vector<ZelSandboxIcon*> Reached()
    {
        // The model itself counts as a selectable object and comes first; the lists are read at
        // the time of the call, so objects added later are found too.
        std::vector<ZelSandboxIcon*> objects{&m_model};
        objects.insert(objects.end(), m_model.GetGenerators().begin(), m_model.GetGenerators().end());
        objects.insert(objects.end(), m_model.GetLinks().begin(), m_model.GetLinks().end());
        objects.insert(objects.end(), m_model.GetForces().begin(), m_model.GetForces().end());
        objects.insert(objects.end(), m_model.GetCollisionObjects().begin(), m_model.GetCollisionObjects().end());
        return objects;
    }
};

TEST_F(TreeModelSelectAll, EveryObjectOfTheModelTakesTheState)
{
    CGenerator* pGenerator = MakeGenerator("A");
    // Puts an entry in the link list, so that links are covered by the checks as well.
    CreateLink(&m_model, m_model.GetTreeGenerator(), pGenerator);
    CNode* pNode = AddNodes(pGenerator, m_model.GetRootNode(), 1)[0];
    CreateForceObject(&m_model);
    CreateCollisionObject(&m_model);

    m_model.GetEditTools().SelectAll(true);
    for (ZelSandboxIcon* pObject : Reached())
        EXPECT_TRUE(pObject->IsSelected()) << pObject->GetName();

    // Plain bits, as node editing leaves them.
    pNode->ZelDisplayObject::SetSelected(true);
    m_model.GetRootNode()->ZelDisplayObject::SetSelected(true);
    m_model.GetEditTools().SelectAll(false);
    for (ZelSandboxIcon* pObject : Reached())
        EXPECT_FALSE(pObject->IsSelected()) << pObject->GetName();
    EXPECT_FALSE(pNode->IsSelected());
    EXPECT_FALSE(m_model.GetRootNode()->IsSelected());
}

} // namespace

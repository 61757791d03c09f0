#include "../generation/GenerationTestDoubles.h"

#include "generation/CGenerator.h"
#include "model/GeneratorNodeOrder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// A root of one generator with children of another, listed out of tree order.
class GeneratorNodeOrderTest : public ::testing::Test
{
protected:
    GeneratorNodeOrderTest()
        : m_pKind(std::make_shared<StandInKind>())
        , m_template(m_pKind)
        , m_rootGenerator(&m_model, &m_template)
        , m_generator(&m_model, &m_template)
    {
        m_pRoot = MakeNode(m_rootGenerator);
        for (int i = 0; i < 3; ++i)
            m_vChildren.push_back(MakeNode(m_generator));
        // Listed 0, 1, 2; linked 2, 0, 1.
        for (int i : {2, 0, 1})
            m_pRoot->AddChild(m_vChildren[static_cast<size_t>(i)], true);
        m_vGenerators = {&m_rootGenerator, &m_generator};
    }

    ~GeneratorNodeOrderTest() override
    {
        m_generator.GetNodeList().DestroyNodes();
        m_rootGenerator.GetNodeList().DestroyNodes();
    }

    CNode* MakeNode(CGenerator& generator)
    {
        CNode* pNode = generator.CreateNode();
        pNode->m_pGenerator = &generator;
        generator.AddNode(pNode);
        return pNode;
    }

    std::vector<CNode*> Linked(std::initializer_list<int> order) const
    {
        std::vector<CNode*> nodes;
        for (int i : order)
            nodes.push_back(m_vChildren[static_cast<size_t>(i)]);
        return nodes;
    }

    CurveHost m_host;
    TestGenerationModel m_model;
    std::shared_ptr<StandInKind> m_pKind;
    StandInNode m_template;
    CGenerator m_rootGenerator;
    CGenerator m_generator;
    CNode* m_pRoot = nullptr;
    std::vector<CNode*> m_vChildren;
    std::vector<CGenerator*> m_vGenerators;
    GeneratorNodeOrder m_order;
};

TEST_F(GeneratorNodeOrderTest, ListsFollowTheTreeAfterEveryChangeOfItsShape)
{
    m_order.Apply(m_pRoot, m_vGenerators);
    EXPECT_EQ(Linked({2, 0, 1}), m_generator.GetNodes());

    // The same length and the same nodes: only the tree's shape tells.
    m_pRoot->RemoveChild(m_vChildren[2], false);
    m_pRoot->AddChild(m_vChildren[2], false);
    m_order.Apply(m_pRoot, m_vGenerators);
    EXPECT_EQ(Linked({0, 1, 2}), m_generator.GetNodes());

    // Below a child: the root's shape count changes too.
    CNode* pGrandchild = MakeNode(m_generator);
    m_vChildren[0]->AddChild(pGrandchild, true);
    m_order.Apply(m_pRoot, m_vGenerators);
    EXPECT_EQ((std::vector<CNode*>{m_vChildren[0], pGrandchild, m_vChildren[1], m_vChildren[2]}),
              m_generator.GetNodes());
}

TEST_F(GeneratorNodeOrderTest, AnUnchangedTreeIsNotWalkedAgain)
{
    m_order.Apply(m_pRoot, m_vGenerators);
    // A list put out of order behind the ordering's back stays so: nothing
    // told it that the tree or a list changed.
    std::vector<CNode*> shuffled = Linked({1, 2, 0});
    for (CNode* pNode : shuffled)
        m_generator.RemoveNode(pNode);
    for (CNode* pNode : shuffled)
        m_generator.AddNode(pNode);
    m_order.Apply(m_pRoot, m_vGenerators);
    EXPECT_EQ(shuffled, m_generator.GetNodes());

    // Another root, or a list of another length, is ordered again.
    m_order.Apply(m_vChildren[1], m_vGenerators);
    m_order.Apply(m_pRoot, m_vGenerators);
    EXPECT_EQ(Linked({2, 0, 1}), m_generator.GetNodes());
}
} // namespace

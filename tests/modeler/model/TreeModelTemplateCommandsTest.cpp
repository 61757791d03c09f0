#include "EditingTestFixture.h"

#include "node/DefaultGeneratorRules.h"
#include "nodes/start/StartNode.h"

#include <vector>

namespace
{

// Generator rules that count the resets of the wind-weight curves.
class CountingRules : public DefaultGeneratorRules
{
public:
    explicit CountingRules(int& nCurveResets)
        : m_nCurveResets(nCurveResets)
    {
    }
    // The method is const, so the count is raised through a reference to an integer that the
    // template owns.
    void ResetGeneratorCurves(const GeneratorProperties&) const override { ++m_nCurveResets; }

private:
    int& m_nCurveResets;
};

// A node template that answers the cage questions as told and counts the
// resets of its generators' wind-weight curves.
class RecordingTemplate : public CPlaceholderNode
{
public:
    RecordingTemplate(bool bCage, bool bCageDependent)
        : CPlaceholderNode("Spine")
    {
        m_traits.m_bCage = bCage;
        m_traits.m_bCageDependent = bCageDependent;
    }
    const NodeKindTraits& GetKindTraits() const override { return m_traits; }
    const NodeGeneratorRules& GetGeneratorRules() const override { return m_rules; }

    NodeKindTraits m_traits;
    int m_nCurveResets = 0;
    // Refers to the counter in the same template, so all generators that share a template add to
    // one count.
    CountingRules m_rules{m_nCurveResets};
};

// A node that counts the wind-weight edits cleared on it.
class ResettingNode : public CPlaceholderNode
{
public:
    ResettingNode() : CPlaceholderNode("Spine") {}
    void ResetGeneration() override
    {
        ++m_nResets;
        // Calls CNode's version after counting, so the node still goes through the normal reset.
        CNode::ResetGeneration();
    }
    int m_nResets = 0;
};

// The templates outlive the model that refers to them.
struct Templates
{
    // Templates is the first base of TemplateCommands, so these objects are built before the
    // EditingTest part and destroyed after it. Making them plain members of the fixture would end
    // their life before that of the model.
    RecordingTemplate m_cage{true, false};
    RecordingTemplate m_subdivision{false, true};
    RecordingTemplate m_plain{false, false};
};

// Tree -> Cage -> SubD; Tree -> Cage2; Tree -> Spine; one node each.
class TemplateCommands : protected Templates, public EditingTest
{
protected:
    void SetUp() override
    {
        // Parents come first, because Make() links the new generator to an existing one. Both cage
        // generators share m_cage, and so share its reset counter.
        m_pCage = Make("Cage", &m_cage, m_model.GetTreeGenerator());
        m_pSubDiv = Make("SubD", &m_subdivision, m_pCage);
        m_pOtherCage = Make("Cage2", &m_cage, m_model.GetTreeGenerator());
        m_pSpine = Make("Spine", &m_plain, m_model.GetTreeGenerator());
        m_pCageNode = AddNodes(m_pCage, m_model.GetRootNode(), 1)[0];
        m_pOtherCageNode = AddNodes(m_pOtherCage, m_model.GetRootNode(), 1)[0];
        m_pSubDivNode = AddNodes(m_pSubDiv, m_pCageNode, 1)[0];
        // Built by hand because the test needs its own node class: the node is told its generator,
        // added to the generator's list and hung below the root node.
        m_pSpineNode = new ResettingNode();
        m_pSpineNode->m_pGenerator = m_pSpine;
        m_pSpine->AddNode(m_pSpineNode);
        m_model.GetRootNode()->AddChild(m_pSpineNode, true);
        Settle();
    }

    CGenerator* Make(const char* pName, CNode* pTemplate, CGenerator* pParent)
    {
        CGenerator* pGenerator = CreateGenerator(&m_model, pTemplate);
        pGenerator->SetName(pName);
        pGenerator->SetLevel(1);
        CreateLink(&m_model, pParent, pGenerator);
        return pGenerator;
    }

    // Clears the dirty flags that building the tree or the previous row left behind, together with
    // the host's records, so that Dirty() shows only what the next command does.
    void Settle()
    {
        for (CNode* pNode : {m_pCageNode, m_pOtherCageNode, m_pSubDivNode, static_cast<CNode*>(m_pSpineNode)})
            pNode->Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);
        m_app.ClearRecords();
    }

    // Returns the nodes in a fixed order, cage, second cage, subdivision, spine, which the
    // expected lists have to follow.
    std::vector<CNode*> Dirty() const
    {
        std::vector<CNode*> dirty;
        for (CNode* pNode : {m_pCageNode, m_pOtherCageNode, m_pSubDivNode, static_cast<CNode*>(m_pSpineNode)})
        {
            if (pNode->Flags().IsSkeletonDirty())
                dirty.push_back(pNode);
        }
        return dirty;
    }

    CGenerator* m_pCage = nullptr;
    CGenerator* m_pSubDiv = nullptr;
    CGenerator* m_pOtherCage = nullptr;
    CGenerator* m_pSpine = nullptr;
    CNode* m_pCageNode = nullptr;
    CNode* m_pOtherCageNode = nullptr;
    CNode* m_pSubDivNode = nullptr;
    ResettingNode* m_pSpineNode = nullptr;
};

// Null rebuilds the nodes of every cage. Otherwise only cages above the edited generator count and
// the generator itself does not: SubD dirties the node of Cage but not that of Cage2, and editing
// Cage dirties nothing.
TEST_F(TemplateCommands, CagesAboveAnEditRebuild)
{
    struct Case
    {
        const char* pName;
        CGenerator* pEdited;
        std::vector<CNode*> expected;
    };
    const Case cases[] = {
        {"every cage", nullptr, {m_pCageNode, m_pOtherCageNode}},
        {"the cage above a subdivision branch", m_pSubDiv, {m_pCageNode}},
        {"nothing for a generator outside cages", m_pSpine, {}},
        {"nothing above a cage without cages above", m_pCage, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Settle();
        m_model.InvalidateCageGenerators(c.pEdited);
        EXPECT_EQ(c.expected, Dirty());
    }
}

TEST_F(TemplateCommands, ResetWindWeightsResetsCurvesAndNodeEdits)
{
    m_model.GetEditTools().ResetWindWeights();
    // Two resets, because two generators use this template; the other templates serve one
    // generator each.
    EXPECT_EQ(2, m_cage.m_nCurveResets);
    EXPECT_EQ(1, m_subdivision.m_nCurveResets);
    EXPECT_EQ(1, m_plain.m_nCurveResets);
    EXPECT_EQ(4u, Dirty().size()) << "every generator's shown nodes recompute";
    EXPECT_EQ(1, m_pSpineNode->m_nResets) << "the root node clears the whole tree's edits";
    // One refresh for the whole command, not one per generator, and it asks neither for a rebuild
    // nor for immediate execution.
    ASSERT_EQ(1u, m_app.PropertyBarRefreshes().size());
    EXPECT_FALSE(m_app.PropertyBarRefreshes()[0].m_bRebuild);
    EXPECT_FALSE(m_app.PropertyBarRefreshes()[0].m_bNow);

    // Without a root node only the property bar refreshes.
    m_model.Clear(true, false);
    m_app.ClearRecords();
    m_model.GetEditTools().ResetWindWeights();
    // Still the two from the first call: without a root node no curves are reset.
    EXPECT_EQ(2, m_cage.m_nCurveResets);
    EXPECT_EQ(1u, m_app.PropertyBarRefreshes().size());
}

} // namespace

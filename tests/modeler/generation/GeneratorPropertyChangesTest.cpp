/*
 * Checks how a generator passes changed properties on: to its visible nodes, to its parent's
 * placement, to the property panel and to its template. The fixture links a parent generator with
 * one node to the generator under test with three nodes, and Build and Reset bring both to a quiet
 * state in which node records hold a marker value. A test then changes a property, calls
 * UpdateProperties and looks at the records, the flags and what the host noted. Calls to the
 * template end in counters on a recording node. The last test uses a full tree model instead of
 * the fixture.
 */
#include "../model/ModelTestFixture.h"
#include "GenerationTestDoubles.h"

#include "ZelMultiProperty.h"
#include "generation/CGenAlgClassic.h"
#include "generation/CGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Declared ahead because the two classes need each other: the rules refer to their node, and the
// node holds the rules by value. The rule bodies therefore follow after both classes.
class RuleNode;

// The generator rules of a RuleNode: each records on its node what the
// generator asked.
class RecordingRules : public DefaultGeneratorRules
{
public:
    // Only binds the reference. The node is still under construction at this point, so its members
    // must not be used here.
    explicit RecordingRules(RuleNode& node)
        : m_node(node)
    {
    }

    bool IsSpecialGeneratorProperty(ZelProperty* pProperty, const GeneratorProperties&) const override;
    void OnGeneratorPropertyChanged(const GeneratorProperties& properties) const override;
    void ConvertToHandDrawn(const GeneratorProperties& properties) const override;
    void ResetGeneratorProperties(const GeneratorProperties& properties) const override;
    void ResetGeneratorCurve(const GeneratorProperties& properties) const override;
    void NotifyGeneratorUpdate(int nGroup, bool bIndividual, const GeneratorProperties& properties) const override;

private:
    // The overrides are const, yet they may change the node's counters, because constness does not
    // reach through a reference.
    RuleNode& m_node;
};

// A template that records what the generator asks of it.
class RuleNode : public StandInNode
{
public:
    using StandInNode::StandInNode;

    const NodeKindTraits& GetKindTraits() const override { return m_traits; }
    const NodeGeneratorRules& GetGeneratorRules() const override { return m_recordingRules; }

    // Bound to the node that contains it, so the reference is valid as long as the rules exist.
    RecordingRules m_recordingRules{*this};
    // Names of the properties for which the rules answer true when the generator asks whether a
    // property is special.
    std::set<std::string> m_atDefault;
    NodeKindTraits m_traits; // the master property: m_nDependentPropertyIndex
    int m_nEnablingUpdates = 0;
    int m_nHandDrawnConversions = 0;
    int m_nStateResets = 0;
    int m_nLightmapResets = 0;
    // One entry per wind notification, in call order: the group and the individual flag.
    std::vector<std::pair<int, bool>> m_vWindChoices;
    // Size of the property list in the latest recorded call, whichever of the five recording rules
    // it was. It shows that the generator passed its own list along.
    size_t m_nPropertyCount = 0;
};

bool RecordingRules::IsSpecialGeneratorProperty(ZelProperty* pProperty, const GeneratorProperties&) const
{
    // A null property counts as not special, and the test for it must come before the name is
    // read.
    return pProperty != nullptr && m_node.m_atDefault.count(pProperty->GetName()) != 0;
}

void RecordingRules::OnGeneratorPropertyChanged(const GeneratorProperties& properties) const
{
    ++m_node.m_nEnablingUpdates;
    m_node.m_nPropertyCount = properties.size();
}

void RecordingRules::ConvertToHandDrawn(const GeneratorProperties& properties) const
{
    ++m_node.m_nHandDrawnConversions;
    m_node.m_nPropertyCount = properties.size();
}

void RecordingRules::ResetGeneratorProperties(const GeneratorProperties& properties) const
{
    ++m_node.m_nStateResets;
    m_node.m_nPropertyCount = properties.size();
}

void RecordingRules::ResetGeneratorCurve(const GeneratorProperties& properties) const
{
    ++m_node.m_nLightmapResets;
    m_node.m_nPropertyCount = properties.size();
}

void RecordingRules::NotifyGeneratorUpdate(int nGroup, bool bIndividual, const GeneratorProperties& properties) const
{
    m_node.m_vWindChoices.emplace_back(nGroup, bIndividual);
    m_node.m_nPropertyCount = properties.size();
}

// Looks the curve up by name. The cast gives null if the property is of another type, and the
// callers use the result unchecked.
CSplineProperty* Frequency(CGenerator& generator)
{
    return dynamic_cast<CSplineProperty*>(generator.FindProperty("Generation:Frequency"));
}

// A curve edit as the curve editor makes it.
void SetCurve(CSplineProperty* pCurve, float fValue)
{
    // The value alone is not the whole edit: Changed follows it, in this order, so that whatever
    // reacts to it finds the new value.
    pCurve->SetCurveValue(fValue);
    pCurve->Changed();
}

// A group whose default is 0. With bGeometry it gets a geometry column and starts as simple leaf
// geometry; nSeed is an index into the kind's list of seeds.
PropertyTemplateRecord MaterialGroup(const char* pName, bool bGeometry, int nSeed)
{
    PropertyTemplateRecord group = PlainRecord(pName, ZEL_TYPE_INTEGER, ZelVariant::FromInt(0));
    group.m_bMaterialGroup = true;
    group.m_bGeometryColumn = bGeometry;
    group.m_bSimpleLeafGeometry = bGeometry;
    group.m_nSeedIndex = nSeed;
    return group;
}

// A parent generator with one node and, linked below it, the generator under
// test with three nodes on that parent node; the last node is hidden.
class GeneratorPropertyChangesTest : public ::testing::Test
{
protected:
    GeneratorPropertyChangesTest()
        : m_pKind(std::make_shared<StandInKind>()), m_template(m_pKind), m_parentTemplate(m_pKind)
    {
    }

    ~GeneratorPropertyChangesTest() override
    {
        // Nodes go before the generators that hold them, and the child's nodes before the
        // parent's. The pointers are null if a test never got as far as Build.
        if (m_pGenerator)
            m_pGenerator->GetNodeList().DestroyNodes();
        if (m_pParentGenerator)
            m_pParentGenerator->GetNodeList().DestroyNodes();
    }

    // Default records: a plain value without seed, a seeded curve and a
    // seeded material group.
    void Build(std::vector<PropertyTemplateRecord> records = {})
    {
        // The tests rely on the order of these records: index 0 is the plain value, 1 the seeded
        // curve and 2 the material group.
        if (records.empty())
        {
            PropertyTemplateRecord plain = PlainRecord("Test:Plain", ZEL_TYPE_REAL, ZelVariant::FromFloat(0.5f));
            plain.m_bRefreshPanel = true;
            records = {plain, CurveRecord("Test:Seeded", 2.0f, 0.0f, 0), MaterialGroup("Test:Materials", false, 0)};
        }
        m_pKind->m_vRecords = std::move(records);
        m_pKind->OrderAsTemplate();
        // A single seed, so 0 is the only seed index a record can validly use.
        m_pKind->m_vSeeds = {"Random Seeds:Alpha"};
        // A repeated Build replaces both generators here. The caller must have destroyed the old
        // nodes and emptied m_nodes first.
        m_pParentGenerator = std::make_unique<CGenerator>(&m_model, &m_parentTemplate);
        m_pGenerator = std::make_unique<CGenerator>(&m_model, &m_template);
        m_model.m_mapLinks[m_pParentGenerator.get()] = {m_pGenerator.get()};
        m_pParentNode = AddNode(*m_pParentGenerator);
        for (int i = 0; i < 3; ++i)
        {
            CNode* pNode = AddNode(*m_pGenerator);
            m_pParentNode->AddChild(pNode, true);
            // Build only appends, so m_nodes has to be empty for indexes 0 to 2 to mean the nodes
            // of the current generator.
            m_nodes.push_back(pNode);
        }
        m_nodes[2]->SetHidden(true);
        // Hiding a node is followed by a rebuild of the visible list, which is what leaves nodes 0
        // and 1 as the ones that changes reach.
        m_pGenerator->GetNodeList().RebuildVisibleNodeList();
        // The starting values are absorbed before each test changes one.
        m_pParentGenerator->UpdateProperties();
        m_pGenerator->UpdateProperties();
        Reset();
    }

    // The node's back pointer is set before the node joins the generator's list.
    CNode* AddNode(CGenerator& generator)
    {
        CNode* pNode = generator.CreateNode();
        pNode->m_pGenerator = &generator;
        generator.AddNode(pNode);
        return pNode;
    }

    // Every record of every node -9, no dirty children, nothing recorded.
    void Reset()
    {
        for (CNode* pNode : m_nodes)
        {
            // The tests never set -9, so a record that still holds it was not written by the
            // update under test.
            for (size_t i = 0; i < pNode->Records().size(); ++i)
                pNode->SetRecordFloat(static_cast<int>(i), -9.0f, nullptr);
            // The nodes' own reaction is not the generator's.
            pNode->UpdateProperties();
        }
        // Cleared after the node updates above, so nothing they may have done to the parent is
        // left over.
        m_pParentNode->Flags().SetStateFlag(NodeFlags::kStateChildrenDirty, false);
        m_host.ClearRecords();
    }

    // The index is the position in the template records, the same one GetProperty takes on the
    // generator.
    float Record(size_t nNode, int nIndex) const
    {
        return m_nodes[nNode]->Records().GetPropertyRecord(nIndex)->GetValue().GetFloat();
    }

    CurveHost m_host;
    TestGenerationModel m_model;
    std::shared_ptr<StandInKind> m_pKind;
    RuleNode m_template;
    StandInNode m_parentTemplate;
    std::unique_ptr<CGenerator> m_pParentGenerator;
    std::unique_ptr<CGenerator> m_pGenerator;
    CNode* m_pParentNode = nullptr;
    std::vector<CNode*> m_nodes;
};
} // namespace

TEST_F(GeneratorPropertyChangesTest, ChangesReachTheVisibleNodesAtOnceOrThroughTheirSeed)
{
    Build();
    // Without a seed: straight to the visible nodes.
    m_pGenerator->GetProperty(0)->SetFloat(0.25f);
    m_pGenerator->UpdateProperties();
    EXPECT_FLOAT_EQ(Record(0, 0), 0.25f);
    EXPECT_FLOAT_EQ(Record(1, 0), 0.25f);
    EXPECT_FLOAT_EQ(Record(2, 0), -9.0f); // hidden
    EXPECT_FLOAT_EQ(Record(0, 1), -9.0f);
    EXPECT_EQ(m_host.PropertyBarRefreshes().size(), 1u); // the descriptor asks for it

    // With a seed: the seed's records, in the parallel pass.
    Reset();
    SetCurve(dynamic_cast<CSplineProperty*>(m_pGenerator->GetProperty(1)), 3.0f);
    m_pGenerator->UpdateProperties();
    // The seeded result is not predicted; the test only asks whether the marker was replaced.
    EXPECT_NE(Record(0, 1), -9.0f);
    EXPECT_NE(Record(1, 1), -9.0f);
    EXPECT_FLOAT_EQ(Record(2, 1), -9.0f);
    EXPECT_FLOAT_EQ(Record(0, 0), -9.0f);
    EXPECT_TRUE(m_host.PropertyBarRefreshes().empty());
    // The flags must be down after the update, or the next one would take the seed for changed
    // again.
    for (const GeneratorSeed& seed : m_pGenerator->GetSeeds())
        EXPECT_FALSE(seed.m_bChanged);

    // A new template seed redraws the records that use it.
    Reset();
    // Only the seed changes here, not the curve. Record 1 uses seed 0 and is redrawn, while record
    // 0 has no seed and keeps the marker.
    m_pGenerator->GetSeeds()[0].m_pProperty->SetInt(12345);
    m_pGenerator->UpdateProperties();
    EXPECT_NE(Record(0, 1), -9.0f);
    EXPECT_FLOAT_EQ(Record(0, 0), -9.0f);

    // An edited cell of a material group redraws the group.
    Reset();
    auto* pGroup = dynamic_cast<ZelMultiProperty*>(m_pGenerator->GetProperty(2));
    ASSERT_NE(pGroup, nullptr);
    pGroup->GetChild(0, 0)->SetInt(30);
    m_pGenerator->UpdateProperties();
    EXPECT_EQ(m_nodes[0]->Records().GetPropertyRecord(2)->GetValue().GetInt(), 30);
    // Reset lowers this flag before each part, so the check speaks for the group edit alone.
    EXPECT_FALSE(m_pParentNode->Flags().AreChildrenDirty());
}

TEST_F(GeneratorPropertyChangesTest, ABadSeedReferenceEndsTheUpdateAfterItsMessage)
{
    PropertyTemplateRecord bad = PlainRecord("Test:Bad", ZEL_TYPE_REAL, ZelVariant::FromFloat(0.0f));
    // The kind reports one seed, so index 5 is out of range.
    bad.m_nSeedIndex = 5;
    Build({bad, PlainRecord("Test:Later", ZEL_TYPE_REAL, ZelVariant::FromFloat(0.0f))});
    const char* pMessage = "<error>[INTERNAL ERROR] 'Test:Bad' seed reference greater than the number of reported "
                           "seeds.\n";

    m_pGenerator->GetProperty(0)->SetFloat(0.5f);
    m_pGenerator->GetProperty(1)->SetFloat(0.25f);
    m_pGenerator->UpdateProperties();
    EXPECT_EQ(m_host.CountConsole(pMessage), 1u);
    // Both properties were changed, but the bad one stands at index 0 and stops the update before
    // the value at index 1 reaches a node.
    EXPECT_FLOAT_EQ(Record(0, 1), -9.0f);
    const int nEndedEarly = m_host.ViewUpdateRequests();

    // The flags were cleared as usual: the next change runs the whole update.
    Reset();
    m_pGenerator->GetProperty(1)->SetFloat(0.75f);
    m_pGenerator->UpdateProperties();
    EXPECT_EQ(m_host.CountConsole(pMessage), 0u);
    EXPECT_FLOAT_EQ(Record(0, 1), 0.75f);
    // The whole update ends with its own view update.
    EXPECT_EQ(m_host.ViewUpdateRequests(), nEndedEarly + 1);
}

TEST_F(GeneratorPropertyChangesTest, TheMasterPropertyRedrawsEveryMaterialGroup)
{
    for (const bool bMaster : {true, false})
    {
        SCOPED_TRACE(bMaster ? "with master" : "without master");
        // Index 0 makes "Test:Plain" the master property; -1 stands for no master. It is set
        // before Build so that the generators are made with it.
        m_template.m_traits.m_nDependentPropertyIndex = bMaster ? 0 : -1;
        m_nodes.clear();
        Build();
        auto* pGroup = dynamic_cast<ZelMultiProperty*>(m_pGenerator->GetProperty(2));
        ASSERT_NE(pGroup, nullptr);
        pGroup->GetChild(0, 0)->SetInt(30);
        m_pGenerator->UpdateProperties();
        ASSERT_EQ(m_nodes[0]->Records().GetPropertyRecord(2)->GetValue().GetInt(), 30);

        // A value the group holds without having been told of it.
        pGroup->GetChild(0, 0)->SetInt(40);
        // Taking the changed mark back hides the edit from the generator. Only the master's change
        // can then carry 40 to the nodes; without a master they keep 30.
        pGroup->GetChild(0, 0)->SetChanged(false);
        m_pGenerator->GetProperty(0)->SetFloat(0.75f);
        m_pGenerator->UpdateProperties();
        EXPECT_EQ(m_nodes[0]->Records().GetPropertyRecord(2)->GetValue().GetInt(), bMaster ? 40 : 30);
        // The next round replaces both generators, so their nodes have to go first.
        m_pGenerator->GetNodeList().DestroyNodes();
        m_pParentGenerator->GetNodeList().DestroyNodes();
    }
}

TEST_F(GeneratorPropertyChangesTest, GenerationChangesMakeTheParentsPlaceAgain)
{
    struct Case
    {
        const char* pLabel;
        std::function<void(CGenerator&)> fnChange;
        // Whether the parent node's children must be marked dirty, that is, placed again.
        bool bParentsPlace;
        // Whether the host must have been asked to refresh the property panel.
        bool bRefresh;
    };
    // The two results are independent: the mode causes both, the curves only a new placement, and
    // the plain value only a refresh.
    const Case cases[] = {
        {"mode", [](CGenerator& g) { g.GetOwnProperties().m_pModeProperty->SetInt(3); }, true, true},
        {"first", [](CGenerator& g) { SetCurve(g.GetOwnProperties().m_pFirstProperty, 0.2f); }, true, false},
        {"pruning",
         [](CGenerator& g) {
             // The pruning curve is changed through its parent cascade rather than its own value,
             // and it too needs Changed afterwards.
             g.GetOwnProperties().m_pPruningProperty->SetParentCascade(0.5f);
             g.GetOwnProperties().m_pPruningProperty->Changed();
         },
         true, false},
        {"degradation style", [](CGenerator& g) { g.GetOwnProperties().m_pDegradationStyleProperty->SetInt(2); }, true,
         false},
        {"classic frequency", [](CGenerator& g) { SetCurve(Frequency(g), 9.0f); }, true, false},
        {"mask rows", [](CGenerator& g) { g.GetAssetDrops().ApplyDroppedMask(3); }, true, false},
        {"plain value", [](CGenerator& g) { g.GetProperty(0)->SetFloat(0.1f); }, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pLabel);
        m_nodes.clear();
        Build();
        c.fnChange(*m_pGenerator);
        m_pGenerator->UpdateProperties();
        EXPECT_EQ(m_pParentNode->Flags().AreChildrenDirty(), c.bParentsPlace);
        EXPECT_EQ(!m_host.PropertyBarRefreshes().empty(), c.bRefresh);
        m_pGenerator->GetNodeList().DestroyNodes();
        m_pParentGenerator->GetNodeList().DestroyNodes();
    }
    // The loop left pointers to destroyed nodes behind. The nodes made by this last Build are left
    // to the fixture's destructor.
    m_nodes.clear();
    Build();
    m_pGenerator->GetOwnProperties().m_pModeProperty->SetInt(4);
    m_pGenerator->UpdateProperties();
    EXPECT_EQ(m_pGenerator->GetMode(), 4);
}

TEST_F(GeneratorPropertyChangesTest, TheRootNodeTakesANewSizeScalarAtItsBase)
{
    // The name has to be set before Build; the assertion below confirms that it makes this a root
    // generator.
    m_pKind->m_strName = "Tree";
    Build();
    ASSERT_TRUE(m_pGenerator->IsRootGenerator());
    SetCurve(m_pGenerator->GetOwnProperties().m_pSizeScalarProperty, 2.5f);
    m_pGenerator->UpdateProperties();
    EXPECT_FLOAT_EQ(m_pGenerator->GetNodes().front()->GetLocalSizeScalar(), 2.5f);
    // Still the three nodes from Build: the new size is applied to the existing node and nothing
    // is generated anew.
    EXPECT_EQ(m_pGenerator->GetNodeList().GetNodeCount(), 3u);
}

TEST_F(GeneratorPropertyChangesTest, AnEnablingChangeLetsTheTemplateUpdateTheProperties)
{
    PropertyTemplateRecord toggle = PlainRecord("Test:Toggle", ZEL_TYPE_BOOLEAN, ZelVariant::FromBool(false));
    toggle.m_bUpdatesDependents = true;
    PropertyTemplateRecord rebuild = PlainRecord("Test:Rebuild", ZEL_TYPE_INTEGER, ZelVariant::FromInt(0));
    rebuild.m_bRebuildPanel = true;
    Build({toggle, rebuild});
    // Reset clears the host's records but not the template's counters, so a call made during Build
    // has to be taken out here.
    m_template.m_nEnablingUpdates = 0;

    m_pGenerator->GetProperty(0)->SetBool(true);
    m_pGenerator->UpdateProperties();
    EXPECT_EQ(m_template.m_nEnablingUpdates, 1);
    // Two is the number of template records, so the list handed over leaves out the generator's
    // own properties such as the mode.
    EXPECT_EQ(m_template.m_nPropertyCount, 2u);
    ASSERT_EQ(m_host.PropertyBarRefreshes().size(), 1u);
    EXPECT_TRUE(m_host.PropertyBarRefreshes()[0].m_bRebuild);

    Reset();
    m_pGenerator->GetProperty(1)->SetInt(1);
    m_pGenerator->UpdateProperties();
    // Still 1 from the toggle, because this record rebuilds the panel but has no dependents to
    // update. The refresh count is 1 again since Reset emptied the list.
    EXPECT_EQ(m_template.m_nEnablingUpdates, 1);
    EXPECT_EQ(m_host.PropertyBarRefreshes().size(), 1u);
}

TEST_F(GeneratorPropertyChangesTest, ForceSettingsReachTheNodesAgain)
{
    Build();
    // Moves each node's random sequence to a known position. A node that gets the force settings
    // again leaves 23, and one that is passed over stays there.
    for (CNode* pNode : m_nodes)
        pNode->m_rsProperties.SetIndex(23);
    m_pGenerator->GetOwnProperties().m_pForcesSeedProperty->SetInt(13);
    m_pGenerator->UpdateProperties();
    EXPECT_NE(m_nodes[0]->m_rsProperties.GetIndex(), 23u);
    EXPECT_EQ(m_nodes[2]->m_rsProperties.GetIndex(), 23u); // hidden

    Reset();
    m_pGenerator->GetOwnProperties().m_pAllowForcesProperty->SetBool(false);
    m_pGenerator->UpdateProperties();
    EXPECT_EQ(m_host.PropertyBarRefreshes().size(), 1u);
}

TEST_F(GeneratorPropertyChangesTest, SkippingInTemplatesKeepsGroupsWithBuiltInGeometry)
{
    Build({PlainRecord("Test:Plain", ZEL_TYPE_REAL, ZelVariant::FromFloat(0.5f)),
           MaterialGroup("Test:Leaves", true, 0), MaterialGroup("Test:Bark", false, 0)});
    // The template now answers true for all three, so a refusal below comes from the generator's
    // own look at the rows.
    m_template.m_atDefault = {"Test:Plain", "Test:Leaves", "Test:Bark"};
    auto* pLeaves = dynamic_cast<ZelMultiProperty*>(m_pGenerator->GetProperty(1));
    ASSERT_NE(pLeaves, nullptr);
    ASSERT_EQ(pLeaves->GetRowCount(), 1);

    // The default row is a simple leaf (-3): kept whatever the template says.
    EXPECT_FALSE(m_pGenerator->CanSkipWhenSaving(pLeaves));
    // With 7 in the only row nothing is built in any more, and the template's answer counts.
    pLeaves->GetChild(0, 0)->SetInt(7);
    EXPECT_TRUE(m_pGenerator->CanSkipWhenSaving(pLeaves));
    pLeaves->AddRow();
    // One row is enough to keep the group: 7 in the first row does not help while the added row
    // holds 0.
    pLeaves->GetChild(1, 0)->SetInt(0);
    EXPECT_FALSE(m_pGenerator->CanSkipWhenSaving(pLeaves));
    // With 7 and 8 the rows no longer stand in the way, so the next refusal can only come from the
    // name taken out of the template's set.
    pLeaves->GetChild(1, 0)->SetInt(8);
    m_template.m_atDefault.erase("Test:Leaves");
    EXPECT_FALSE(m_pGenerator->CanSkipWhenSaving(pLeaves));

    // Everything else: the template decides.
    EXPECT_TRUE(m_pGenerator->CanSkipWhenSaving(m_pGenerator->GetProperty(0)));
    // This group has no geometry column, so its rows are not held against it.
    EXPECT_TRUE(m_pGenerator->CanSkipWhenSaving(m_pGenerator->GetProperty(2)));
    EXPECT_FALSE(m_pGenerator->CanSkipWhenSaving(m_pGenerator->GetOwnProperties().m_pModeProperty));
    EXPECT_TRUE(m_host.ConsoleLines().empty());

    CGenerator orphan(&m_model, nullptr);
    // Cleared after construction, so that only the message from the question itself is counted.
    m_host.ClearRecords();
    EXPECT_TRUE(orphan.CanSkipWhenSaving(orphan.GetOwnProperties().m_pModeProperty));
    EXPECT_EQ(m_host.CountConsole("No template node, computing for this generator disabled."), 1u);
}

TEST_F(GeneratorPropertyChangesTest, HandDrawingTurnsForcesOffAndClassicAdoptsTheNodeCount)
{
    Build();
    m_pGenerator->SetHandDrawn(true);
    EXPECT_TRUE(m_pGenerator->IsHandDrawn());
    EXPECT_FALSE(m_pGenerator->GetOwnProperties().m_pAllowForcesProperty->GetBool());
    EXPECT_EQ(m_template.m_nHandDrawnConversions, 1);
    // All three default records are passed to the template.
    EXPECT_EQ(m_template.m_nPropertyCount, 3u);

    // Leaving it touches neither the forces nor the template.
    m_pGenerator->GetOwnProperties().m_pAllowForcesProperty->SetBool(true);
    m_pGenerator->SetHandDrawn(false);
    EXPECT_FALSE(m_pGenerator->IsHandDrawn());
    EXPECT_TRUE(m_pGenerator->GetOwnProperties().m_pAllowForcesProperty->GetBool());
    EXPECT_EQ(m_template.m_nHandDrawnConversions, 1);

    // Classic takes over the three nodes as its frequency; mode and property agree.
    m_pGenerator->GetOwnProperties().m_pModeProperty->SetInt(2);
    m_pGenerator->UpdateProperties();
    m_pGenerator->SelectClassicMode(true);
    EXPECT_EQ(m_pGenerator->GetMode(), 0);
    EXPECT_EQ(m_pGenerator->GetOwnProperties().m_pModeProperty->GetInt(), 0);
    // The hidden node counts as well: two visible and one hidden give 3.
    EXPECT_FLOAT_EQ(Frequency(*m_pGenerator)->GetCurveValue(), 3.0f);

    // Without adopting, the frequency stays.
    Frequency(*m_pGenerator)->SetCurveValue(5.0f);
    m_pGenerator->GetOwnProperties().m_pModeProperty->SetInt(1);
    m_pGenerator->UpdateProperties();
    m_pGenerator->SelectClassicMode(false);
    EXPECT_EQ(m_pGenerator->GetMode(), 0);
    EXPECT_FLOAT_EQ(Frequency(*m_pGenerator)->GetCurveValue(), 5.0f);
}

TEST_F(GeneratorPropertyChangesTest, TemplateForwardsPassTheGeneratorsProperties)
{
    Build();
    // Build has already run updates on the nodes, so the marks start from zero here. The cast
    // relies on the generator making its nodes from a StandInNode template.
    for (CNode* pNode : m_nodes)
        static_cast<StandInNode*>(pNode)->m_nDirtyMarks = 0;
    m_pGenerator->ResetComputedState();
    EXPECT_EQ(m_template.m_nStateResets, 1);
    EXPECT_EQ(static_cast<StandInNode*>(m_nodes[0])->m_nDirtyMarks, 1);
    EXPECT_EQ(static_cast<StandInNode*>(m_nodes[2])->m_nDirtyMarks, 0); // hidden
    m_pGenerator->ResetLightmapScalars();
    EXPECT_EQ(m_template.m_nLightmapResets, 1);
    m_pGenerator->ApplyWindWizardChoice(true, false);
    ASSERT_EQ(m_template.m_vWindChoices.size(), 1u);
    // The first argument, true, arrives as group 1, and the second is passed on unchanged.
    EXPECT_EQ(m_template.m_vWindChoices[0], std::make_pair(1, false));
    EXPECT_EQ(m_template.m_nPropertyCount, 3u);

    CGenerator orphan(&m_model, nullptr);
    m_host.ClearRecords();
    orphan.ResetComputedState();
    orphan.ResetLightmapScalars();
    orphan.ApplyWindWizardChoice(false, true);
    // One message for each of the three calls, none of which may use the absent template.
    EXPECT_EQ(m_host.CountConsole("No template node, computing for this generator disabled."), 3u);
}

TEST_F(GeneratorPropertyChangesTest, RootAndHandDrawnGeneratorsHideThePropertiesTheyDoNotUse)
{
    m_pKind->m_strName = "Tree";
    Build();
    CGenerator& root = *m_pGenerator;
    for (const char* pName : {"Random Seeds:Generation", "Generation:First", "Generation:Last", "Random Seeds:Forces",
                              "Forces:Allow forces", "Generation:Sink", "Generation:Degradation style",
                              "Generation:Pruning", "Random Seeds:Randomize all", "Generation:Mode",
                              "Generation:Frequency"})
        EXPECT_FALSE(root.IsPropertyEnabled(root.FindProperty(pName))) << pName;
    EXPECT_TRUE(root.IsPropertyEnabled(root.GetOwnProperties().m_pSizeScalarProperty));
    EXPECT_TRUE(root.IsPropertyEnabledAt(0));
    // There are three template records, at 0 to 2, so 3 is the first index out of range and counts
    // as disabled.
    EXPECT_FALSE(root.IsPropertyEnabledAt(3));

    // A copy, so that the new name does not turn the root's kind into a spine as well. Records and
    // seeds come along with it.
    auto pSpineKind = std::make_shared<StandInKind>(*m_pKind);
    pSpineKind->m_strName = "Spine";
    // Declared before the generator that points to it, so that it is destroyed after it.
    StandInNode spineTemplate(pSpineKind);
    CGenerator spine(&m_model, &spineTemplate);
    EXPECT_TRUE(spine.IsPropertyEnabled(spine.GetOwnProperties().m_pFirstProperty));
    EXPECT_TRUE(spine.IsPropertyEnabled(spine.GetOwnProperties().m_pModeProperty));
    // A model without forces.
    EXPECT_FALSE(spine.IsPropertyEnabled(spine.GetOwnProperties().m_pForcesSeedProperty));
    spine.SetHandDrawn(true);
    for (const char* pName : {"Random Seeds:Generation", "Generation:First", "Generation:Last", "Generation:Pruning",
                              "Generation:Frequency"})
        EXPECT_FALSE(spine.IsPropertyEnabled(spine.FindProperty(pName))) << pName;
    // The size scalar stays in use for root and hand-drawn generators alike.
    EXPECT_TRUE(spine.IsPropertyEnabled(spine.GetOwnProperties().m_pSizeScalarProperty));
}

TEST(GeneratorModelUpdateTest, ATemplatePlacingItsChildrenAsksForACompute)
{
    ModelTestApp app;
    auto pKind = std::make_shared<StandInKind>();
    PropertyTemplateRecord batches = PlainRecord("Test:Batches", ZEL_TYPE_REAL, ZelVariant::FromFloat(0.0f));
    batches.m_bRebuildsDrawBatches = true;
    pKind->m_vRecords = {batches};
    pKind->OrderAsTemplate();
    pKind->m_traits.m_bPlacesChildrenItself = true;
    StandInNode standIn(pKind);
    CTreeModel model; // goes before the template it uses

    CGenerator* pSource = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    CGenerator* pGenerator = CreateGenerator(&model, &standIn);
    // Absorbs the starting values, so that the first change below is the only one its update sees.
    pGenerator->UpdateProperties();
    // Lowers both marks before the edit, so that each check sees this change alone. The calls pass
    // different values, since an equal one might not count as a change.
    auto change = [&](float fValue) {
        model.GetCompute().ClearComputeRequest();
        model.GetDrawState().SetAllBatchesDirty(false);
        pGenerator->GetProperty(0)->SetFloat(fValue);
        pGenerator->UpdateProperties();
    };

    change(0.1f); // nothing links to it yet
    EXPECT_FALSE(model.GetCompute().IsComputeRequested());
    // The dirty batches come from the record's own flag and need no link, unlike the compute
    // request.
    EXPECT_TRUE(model.GetDrawState().AreAllBatchesDirty());

    CreateLink(&model, pSource, pGenerator);
    change(0.2f);
    EXPECT_TRUE(model.GetCompute().IsComputeRequested());

    // The link stays in place; hiding the generator is enough to hold the compute back.
    pGenerator->SetHidden(true);
    change(0.3f);
    EXPECT_FALSE(model.GetCompute().IsComputeRequested());

    // Visible and linked again, so the missing request below can only be due to the trait, which
    // is switched off in the kind that the template shares.
    pGenerator->SetHidden(false);
    pKind->m_traits.m_bPlacesChildrenItself = false;
    change(0.4f);
    EXPECT_FALSE(model.GetCompute().IsComputeRequested());
    EXPECT_TRUE(model.GetDrawState().AreAllBatchesDirty());
}

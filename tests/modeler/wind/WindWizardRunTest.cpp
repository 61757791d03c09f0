// The wind wizard's road through the wind object: rows proposed from the
// leaf generators' names, Cancel changing nothing, OK as one undo step.

#include "WindPresetFixture.h"

#include "wind/WindWizardPrompt.h"

#include <string>
#include <vector>

namespace
{
// Answers as a user would, and remembers what it was shown.
class ScriptedPrompt : public WindWizardPrompt
{
public:
    // Records what the wizard passed in before deciding, so a cancelled run can still be examined.
    // On false, answers is left as it came.
    bool Ask(const std::vector<std::string>& leafGenerators, WindWizardAnswers& answers) override
    {
        m_vShown = leafGenerators;
        m_vProposed = answers.m_vLeafRoles;
        ++m_nAsked;
        if (!m_bAccept)
            return false;
        // The struct assignment on the next line replaces all members, the roles among them.
        // Saving the proposed roles and putting them back leaves the wizard one role for each leaf
        // generator it listed, while the other answers come from m_answers.
        std::vector<int> roles = answers.m_vLeafRoles;
        answers = m_answers;
        answers.m_vLeafRoles = roles;
        return true;
    }

    bool m_bAccept = true;
    WindWizardAnswers m_answers;
    int m_nAsked = 0;
    std::vector<std::string> m_vShown;
    std::vector<int> m_vProposed;
};

class WindWizardRunTest : public WindPresetTest
{
protected:
    void SetUp() override
    {
        WindPresetTest::SetUp();
        // Install gets a plain pointer to a member of this fixture, so TearDown must take it out
        // again before the fixture is destroyed.
        WindWizardPrompt::Install(&m_prompt);
        BuildTree();
        Add("Pinecone branch", m_pBranches, CTreeModel::kTemplateLeaf);
        Add("Thorns", m_pBranches, CTreeModel::kTemplateLeaf);
        ASSERT_TRUE(Compute());
        // Cleared as the last step, because building and computing the tree may leave undo steps
        // and records behind. The tests compare with exact counts such as 0u and 1u.
        m_doc.ClearUndoHistory(true, true);
        m_app.ClearRecords();
    }
    void TearDown() override
    {
        WindWizardPrompt::Install(nullptr);
        WindPresetTest::TearDown();
    }

    // Joins the wind object's dump and those of the generators in model order, so one string
    // comparison covers the state that the wizard may change.
    std::string DumpModel()
    {
        std::string strDump = Dump(Fan());
        for (const CGenerator* pGenerator : Model().GetGenerators())
            strDump += Dump(*pGenerator);
        return strDump;
    }

    ScriptedPrompt m_prompt;
};

TEST_F(WindWizardRunTest, RowsListTheLeafGeneratorsWithGuessesFromTheirNames)
{
    m_prompt.m_bAccept = false;
    Fan().RunWindWizard();
    ASSERT_EQ(m_prompt.m_nAsked, 1);
    // SetUp adds only the last two names; "Leaves" comes with the base fixture's tree.
    EXPECT_EQ(m_prompt.m_vShown, (std::vector<std::string>{"Leaves", "Pinecone branch", "Thorns"}));
    EXPECT_EQ(m_prompt.m_vProposed, (std::vector<int>{WindWizardAnswers::kLeaves, WindWizardAnswers::kFruit,
                                                      WindWizardAnswers::kStationary}));
}

TEST_F(WindWizardRunTest, CancelChangesNothing)
{
    m_prompt.m_bAccept = false;
    const std::string strBefore = DumpModel();
    Fan().RunWindWizard();
    EXPECT_TRUE(DumpModel() == strBefore);
    EXPECT_FALSE(Fan().IsWindEnabled());
    EXPECT_TRUE(m_app.UndoPushes().empty());
    EXPECT_FALSE(m_doc.IsUndoStepOpen());
    EXPECT_EQ(m_doc.GetUndoCount(), 0u);
}

TEST_F(WindWizardRunTest, OkIsOneUndoStepThatRestoresEveryGeneratorAndTheWind)
{
    m_prompt.m_answers.m_nPlantKind = WindWizardAnswers::kTallPine;
    m_prompt.m_answers.m_nConditions = 4;
    const std::string strBefore = DumpModel();
    ASSERT_FALSE(Fan().IsWindEnabled());

    // Through the wind object's action, as the property bar runs it.
    Fan().DoAction(Prop("Presets:Wind wizard..."));
    // Closes the undo step before the undo count is read and Undo is called below.
    m_doc.EndUndoStep();
    EXPECT_TRUE(Fan().IsWindEnabled());
    EXPECT_TRUE(DumpModel() != strBefore);
    EXPECT_FLOAT_EQ(Prop("Settings:Strength response time")->GetFloat(), 6.0f);
    EXPECT_FLOAT_EQ(Prop("Settings:Strength")->GetFloat(), 0.65f) << "stormy";
    // The stored group counts from zero, so 1 is the second group. The role behind it is the one
    // guessed from the name, as ScriptedPrompt hands the proposed roles back.
    EXPECT_EQ(GeneratorProp(Generator("Pinecone branch"), "Wind:Group")->GetInt(), 1) << "fruit: group 2";

    // Every generator in the model's order, then the wind object.
    std::vector<ZelPropertyContainer*> expected(Model().GetGenerators().begin(), Model().GetGenerators().end());
    expected.push_back(&Fan());
    // Compares pointers in order: a generator pushed twice, left out or pushed after the wind
    // object fails here.
    EXPECT_EQ(m_app.UndoPushesOf("Wind wizard"), expected);
    ASSERT_EQ(m_doc.GetUndoCount(), 1u);
    EXPECT_EQ(m_doc.GetUndoName(), "Wind wizard");

    // The saved state comes back; the wind keeps running (its switch is no
    // part of the model).
    m_doc.Undo();
    EXPECT_TRUE(DumpModel() == strBefore);
}

TEST_F(WindWizardRunTest, WithoutAPromptTheWizardDoesNotRun)
{
    // Takes out the prompt that SetUp installed. The object itself lives on, so its counter can
    // show that it was not asked.
    WindWizardPrompt::Install(nullptr);
    const std::string strBefore = DumpModel();
    Fan().RunWindWizard();
    EXPECT_EQ(m_prompt.m_nAsked, 0);
    EXPECT_TRUE(DumpModel() == strBefore);
}
} // namespace

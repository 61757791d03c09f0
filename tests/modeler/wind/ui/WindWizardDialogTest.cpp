// The wind wizard dialog on Qt's offscreen platform: its first look, the
// leaf description it proposes, the remembered answers, OK and Cancel, and
// the whole wizard through the dialog on a document.

#include "../WindPresetFixture.h"

#include "TempSettingsStore.h"
#include "wind/ui/CWindWizardDialog.h"
#include "wind/ui/WindWizardDialogPrompt.h"
#include "wind/ui/WindWizardForm.h"

#include "WidgetsApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <string>

namespace
{
// The folder the icons are found from: app_data lies beside tests/.
std::string AppDirectory()
{
    // Without the variable the current directory stands in, giving "./..".
    const char* pData = std::getenv("VERDAXION_TEST_DATA");
    return std::string(pData != nullptr ? pData : ".") + "/..";
}

// The order is relied on: the array of expected values in the OK test is matched to these keys by
// index.
const char* const kAllKeys[] = {
    CWindWizardDialog::kModelKey,           CWindWizardDialog::kWeightsAndLevelsKey, CWindWizardDialog::kConditionsKey,
    CWindWizardDialog::kLeafDescriptionKey, CWindWizardDialog::kIndividualLeavesKey, CWindWizardDialog::kFavorKey};

class WindWizardDialogTest : public ::testing::Test
{
protected:
    // Qt needs an application object before the first widget is made, so it is ensured once, ahead
    // of the suite's tests.
    static void SetUpTestSuite() { EnsureWidgetsApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        m_app.m_strAppDirectory = AppDirectory();
    }

    RecordingSysApp m_app;
    // The tests open plain QSettings objects and count on finding nothing stored at the start.
    TempSettingsStore m_store;
};

TEST_F(WindWizardDialogTest, AFirstRunShowsTheFirstChoicesAndTheQualityEnd)
{
    CWindWizardDialog dialog;
    const WindWizardForm& f = dialog.GetForm();
    EXPECT_EQ(dialog.objectName(), "WindWizardDialog");
    EXPECT_EQ(dialog.windowTitle(), "Wind Wizard");
    EXPECT_EQ(dialog.size(), QSize(489, 470));
    EXPECT_EQ(dialog.minimumHeight(), 439);
    EXPECT_TRUE(dialog.isModal());
    for (const QComboBox* pCombo :
         {f.m_pwModelCombo, f.m_pwWeightsAndLevels, f.m_pwConditions, f.m_pwLeafDescriptionCombo})
        EXPECT_EQ(pCombo->currentIndex(), 0) << pCombo->objectName().toStdString();
    // Position 3 is the slider's upper end, so a first run leans fully to that side.
    EXPECT_EQ(f.m_pwFavorSlider->value(), 3);
    EXPECT_EQ(f.m_pwFavorSlider->maximum(), 3);
    EXPECT_FALSE(f.m_pwIndividualLeaves->isChecked());

    // The choices, the plant kinds each with its picture.
    ASSERT_EQ(f.m_pwModelCombo->count(), 7);
    EXPECT_EQ(f.m_pwModelCombo->itemText(2), "Ornamental, cultivated tree");
    for (int i = 0; i < f.m_pwModelCombo->count(); ++i)
        EXPECT_FALSE(f.m_pwModelCombo->itemIcon(i).pixmap(64, 64).isNull()) << i;
    EXPECT_EQ(f.m_pwModelCombo->iconSize(), QSize(64, 64));
    EXPECT_EQ(f.m_pwWeightsAndLevels->count(), 2);
    EXPECT_EQ(f.m_pwConditions->itemText(5), "Do nothing (my conditions are fine)");
    EXPECT_EQ(f.m_pwLeafDescriptionCombo->itemText(4), "Long, narrow leaves (e.g., coconut palm)");
    // The row count equals the index of the first leaf generator row, so the next row added lands
    // exactly there.
    EXPECT_EQ(f.formLayout_2->rowCount(), CWindWizardDialog::kFirstLeafGeneratorRow) << "no leaf generator rows";
}

TEST_F(WindWizardDialogTest, ThePlantKindProposesALeafDescription)
{
    CWindWizardDialog dialog;
    const WindWizardForm& f = dialog.GetForm();
    // Indexed by plant kind; the value is the description index that kind proposes. -1 marks the
    // kind that proposes nothing and must leave the current choice alone.
    const int anProposed[7] = {0, 2, 0, 3, 3, 0, -1};
    for (int nKind = 0; nKind < 7; ++nKind)
    {
        f.m_pwLeafDescriptionCombo->setCurrentIndex(4);
        // A combo box signals only a real change of index, and the dialog already starts at kind
        // 0. So the kind first moves elsewhere: kind 0 goes by way of 1, the others by way of 0.
        f.m_pwModelCombo->setCurrentIndex(nKind == 0 ? 1 : 0); // a change each time
        // That detour may itself have proposed a description, so the choice is set back. Index 4
        // is proposed by no kind, which makes "left alone" distinguishable from each proposal:
        // kind 1 ends at 2, kind 6 stays at 4.
        f.m_pwLeafDescriptionCombo->setCurrentIndex(4);
        f.m_pwModelCombo->setCurrentIndex(nKind);
        const int nExpected = anProposed[nKind] < 0 ? 4 : anProposed[nKind];
        EXPECT_EQ(f.m_pwLeafDescriptionCombo->currentIndex(), nExpected) << "kind " << nKind;
    }
    EXPECT_EQ(f.m_pwLeafDescriptionCombo->itemText(2), "Pine needles");
}

TEST_F(WindWizardDialogTest, RememberedAnswersComeBackAndTheRememberedDescriptionWins)
{
    {
        // The inner scope destroys the settings object, which writes its values out, before the
        // dialog is built and reads them.
        QSettings settings;
        settings.setValue(CWindWizardDialog::kModelKey, 1); // proposes "Pine needles"
        settings.setValue(CWindWizardDialog::kConditionsKey, 4);
        settings.setValue(CWindWizardDialog::kLeafDescriptionKey, 1);
        // A ticked box is stored as 2, the number of Qt::Checked, and not as 1.
        settings.setValue(CWindWizardDialog::kIndividualLeavesKey, 2);
        settings.setValue(CWindWizardDialog::kFavorKey, 1);
        settings.setValue(CWindWizardDialog::kWeightsAndLevelsKey, 9); // no such choice: ignored
    }
    CWindWizardDialog dialog;
    const WindWizardAnswers answers = dialog.GetAnswers();
    EXPECT_EQ(answers.m_nPlantKind, 1);
    // Kind 1 alone would give description 2. Getting 1 means the stored description is applied
    // after the kind's proposal; in the other order the proposal would overwrite it.
    EXPECT_EQ(answers.m_nLeafDescription, 1);
    EXPECT_EQ(answers.m_nConditions, 4);
    EXPECT_TRUE(answers.m_bIndividualLeaves);
    EXPECT_EQ(answers.m_nFavor, 1);
    // The list has two entries, so the stored 9 matches none and the first choice stays.
    EXPECT_EQ(answers.m_nWeightsAndLevels, 0);
}

TEST_F(WindWizardDialogTest, OkStoresTheSixAnswersAndCancelNone)
{
    {
        CWindWizardDialog dialog;
        // click() runs the button's slots at once, so the dialog need not be shown and no event
        // loop has to run.
        dialog.GetForm().m_pwButtonBox->button(QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Cancel must not write even the unchanged first choices.
    EXPECT_TRUE(QSettings().allKeys().isEmpty());

    CWindWizardDialog dialog;
    const WindWizardForm& f = dialog.GetForm();
    f.m_pwModelCombo->setCurrentIndex(6);
    f.m_pwWeightsAndLevels->setCurrentIndex(1);
    f.m_pwConditions->setCurrentIndex(3);
    // Set after the plant kind, so that a proposal coming with the kind could not replace it.
    f.m_pwLeafDescriptionCombo->setCurrentIndex(4);
    f.m_pwIndividualLeaves->setChecked(true);
    f.m_pwFavorSlider->setValue(0);
    f.m_pwButtonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QSettings settings;
    // In the order of kAllKeys: kind, weights, conditions, description, individual leaves, favor.
    // The ticked box appears as 2 again.
    const int anExpected[6] = {6, 1, 3, 4, 2, 0};
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_TRUE(settings.contains(kAllKeys[i])) << kAllKeys[i];
        EXPECT_EQ(settings.value(kAllKeys[i]).toInt(), anExpected[i]) << kAllKeys[i];
    }
}

TEST_F(WindWizardDialogTest, LeafGeneratorRowsShowTheirGuessesAndAnswerTheirChoices)
{
    CWindWizardDialog dialog;
    dialog.AddLeafGeneratorRow("Leaves", WindWizardAnswers::kLeaves);
    QComboBox* pCones = dialog.AddLeafGeneratorRow("Pinecone branch", WindWizardAnswers::kFruit);
    dialog.AddLeafGeneratorRow("Thorns", WindWizardAnswers::kStationary);
    const QFormLayout* pForm = dialog.GetForm().formLayout_2;
    // The second row added, hence the offset of 1 from the first generator row. The cast gives
    // null if the label cell holds some other widget.
    const auto* pLabel = qobject_cast<QLabel*>(
        pForm->itemAt(CWindWizardDialog::kFirstLeafGeneratorRow + 1, QFormLayout::LabelRole)->widget());
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->text(), "Pinecone branch");
    EXPECT_EQ(pCones->itemText(3), "Stationary object");
    // The role constants serve as indexes into the row's choices, so a role can be selected
    // directly. The answers then list the roles in the order the rows were added, here with only
    // the middle one changed.
    pCones->setCurrentIndex(WindWizardAnswers::kFlowers);
    EXPECT_EQ(
        dialog.GetAnswers().m_vLeafRoles,
        (std::vector<int>{WindWizardAnswers::kLeaves, WindWizardAnswers::kFlowers, WindWizardAnswers::kStationary}));
}

// The whole wizard on a document, answered through the real dialog.
class WindWizardDialogRunTest : public WindPresetTest
{
protected:
    static void SetUpTestSuite() { EnsureWidgetsApplication(); }
    void SetUp() override
    {
        WindPresetTest::SetUp();
        ASSERT_TRUE(m_store.IsValid());
        m_app.m_strAppDirectory = AppDirectory();
        WindWizardPrompt::Install(&m_prompt);
        BuildTree();
        Add("Cherry blossom", m_pBranches, CTreeModel::kTemplateLeaf);
        ASSERT_TRUE(Compute());
        // Cleared after the tree is built and computed, so the undo counts below belong to the
        // wizard alone.
        m_doc.ClearUndoHistory(true, true);
        m_app.ClearRecords();
    }
    void TearDown() override
    {
        WindWizardPrompt::Install(nullptr);
        WindPresetTest::TearDown();
    }

    // Runs the wizard; fn acts on the dialog once it shows.
    void RunWizard(const std::function<void(CWindWizardDialog&)>& fn)
    {
        bool bSeen = false;
        // RunWindWizard blocks while its modal dialog is open, so the action is queued beforehand
        // and fires from the dialog's own event loop. The references captured stay valid during
        // that time. fn has to close the dialog, or RunWindWizard does not return.
        QTimer::singleShot(0, [&]() {
            for (QWidget* pWidget : QApplication::topLevelWidgets())
            {
                // The prompt creates the dialog itself, so the test has to look for it among the
                // visible top-level widgets.
                auto* pDialog = dynamic_cast<CWindWizardDialog*>(pWidget);
                if (pDialog != nullptr && pDialog->isVisible())
                {
                    bSeen = true;
                    fn(*pDialog);
                    return;
                }
            }
        });
        Fan().RunWindWizard();
        // Catches a wizard that returned without showing its dialog, in which case fn and its
        // checks would have been skipped silently.
        EXPECT_TRUE(bSeen);
    }

    std::string DumpModel()
    {
        std::string strDump = Dump(Fan());
        for (const CGenerator* pGenerator : Model().GetGenerators())
            strDump += Dump(*pGenerator);
        return strDump;
    }

    TempSettingsStore m_store;
    WindWizardDialogPrompt m_prompt;
};

TEST_F(WindWizardDialogRunTest, CancelLeavesModelUndoAndSettingsAlone)
{
    const std::string strBefore = DumpModel();
    std::vector<int> roles;
    RunWizard([&](CWindWizardDialog& dialog) {
        // Copied out while the dialog is open, because it is out of the test's reach once
        // RunWizard returns. The changed kind on the next line gives Cancel something to discard.
        roles = dialog.GetAnswers().m_vLeafRoles;
        dialog.GetForm().m_pwModelCombo->setCurrentIndex(3);
        dialog.GetForm().m_pwButtonBox->button(QDialogButtonBox::Cancel)->click();
    });
    // "Cherry blossom" could suggest flowers as well; the guess expected for it is fruit.
    EXPECT_EQ(roles, (std::vector<int>{WindWizardAnswers::kLeaves, WindWizardAnswers::kFruit}));
    EXPECT_TRUE(DumpModel() == strBefore);
    EXPECT_TRUE(m_app.UndoPushes().empty());
    EXPECT_EQ(m_doc.GetUndoCount(), 0u);
    EXPECT_FALSE(m_doc.IsUndoStepOpen());
    EXPECT_TRUE(QSettings().allKeys().isEmpty());
}

TEST_F(WindWizardDialogRunTest, OkAppliesTheKindAsOneUndoStep)
{
    const std::string strBefore = DumpModel();
    RunWizard([](CWindWizardDialog& dialog) {
        // The other answers keep their first-run values, so the favor slider stands at 3, on which
        // the style expected below depends.
        dialog.GetForm().m_pwModelCombo->setCurrentIndex(WindWizardAnswers::kFern);
        dialog.GetForm().m_pwButtonBox->button(QDialogButtonBox::Ok)->click();
    });
    m_doc.EndUndoStep();
    EXPECT_TRUE(Fan().IsWindEnabled());
    EXPECT_EQ(Int("Presets:Style"), 8) << "fern at the quality end";
    EXPECT_FLOAT_EQ(Prop("Settings:Wind Anchor:Vertical offset")->GetFloat(), 0.5f);
    EXPECT_EQ(QSettings().value(CWindWizardDialog::kModelKey).toInt(), WindWizardAnswers::kFern);
    ASSERT_EQ(m_doc.GetUndoCount(), 1u);
    EXPECT_EQ(m_doc.GetUndoName(), "Wind wizard");
    // One push for each generator and one for the wind object.
    EXPECT_EQ(m_app.UndoPushesOf("Wind wizard").size(), Model().GetGenerators().size() + 1);

    m_doc.Undo();
    EXPECT_TRUE(DumpModel() == strBefore);
}
} // namespace

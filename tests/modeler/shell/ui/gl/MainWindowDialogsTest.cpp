// The main window's own dialogs (ambient occlusion, scene scale, unit
// conversion, About), run through their real widgets; a scripted runner
// stands in for the user so nothing waits.
#include "../RecordingMessageService.h"
#include "EditorUiFixture.h"
#include "TempSettingsStore.h"

#include "document/TreeDocument.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"
#include "shell/ui/CMainWindowDialogs.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/Ui_CreateMeshDialog.h"
#include "CNoWheelComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Script = std::function<int(QDialog&)>;

// Drives the window's own dialogs without a user. A test queues scripts and calls a slot of
// GetDialogs(); the slot's dialog goes to the runner set in SetUp, which notes its title and lets
// the front script work the real widgets and return the dialog's result. View scaling is diverted
// to a recorder in the same way. Afterwards the test reads the titles, the recorded scales and the
// document's settings and undo records. A script must be queued before its dialog opens, or the
// dialog counts as rejected.
class MainWindowDialogsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    // An invalid store ends SetUp before a window is built. GoogleTest then skips the test body
    // but still calls TearDown, where resetting the empty pointer does nothing.
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        m_pWindow = std::make_unique<MainWindow>(true);
        m_pWindow->SetMessageService(std::make_unique<RecordingMessageService>());
        // The title is noted before a script is looked for, so a dialog that no test expected
        // still shows up in m_vTitles.
        m_pWindow->SetDialogRunner([this](QDialog& dialog) {
            m_vTitles.push_back(dialog.windowTitle());
            if (m_scripts.empty())
                return static_cast<int>(QDialog::Rejected);
            // The script leaves the queue before it runs, so a dialog opened from inside it would
            // take the next script and not the same one again.
            Script script = std::move(m_scripts.front());
            m_scripts.pop_front();
            return script(dialog);
        });
        m_pWindow->GetDialogs().SetViewScaler([this](CTreeDocument& document, float fFactor, const char* pName) {
            // The model's records are already in the step when the view scales.
            EXPECT_TRUE(document.IsUndoStepOpen());
            // The name is kept as a std::string, so the record does not depend on how long the
            // caller's pointer stays valid.
            m_vViewScales.push_back({fFactor, pName});
        });
    }
    // The runner and the scaler write to members declared after m_pWindow, which would be
    // destroyed before it. Resetting the window here ends it while those members still exist.
    void TearDown() override { m_pWindow.reset(); }

    // Each call makes another document and returns the one now active. Tests that count undo steps
    // end the open step first.
    CTreeDocument& NewModel()
    {
        m_pWindow->fileNew();
        return *m_pWindow->GetActiveTreeWindow();
    }
    // Presses a button of the dialog's box and answers what the dialog did.
    static int Press(QDialog& dialog, QDialogButtonBox::StandardButton eButton)
    {
        auto* pBox = dialog.findChild<QDialogButtonBox*>("buttonBox");
        EXPECT_NE(pBox, nullptr);
        // The click goes to the button itself, so the form's own connections set the result that
        // is returned, not the test.
        QTest::mouseClick(pBox->button(eButton), Qt::LeftButton);
        return dialog.result();
    }
    static QDoubleSpinBox* Field(QDialog& dialog, const char* pName)
    {
        auto* pField = dialog.findChild<QDoubleSpinBox*>(pName);
        EXPECT_NE(pField, nullptr) << pName;
        return pField;
    }
    static QList<QAction*> CopyPasteActions(QDialog& dialog)
    {
        return dialog.findChild<QToolButton*>("m_pwCopyPaste")->menu()->actions();
    }
    // The key goes to a widget outside the main window, so the window has to notice keys sent
    // elsewhere in the application. sendEvent delivers at once: the key state is current when this
    // returns.
    void PressKeyO(QEvent::Type eType)
    {
        QWidget other;
        QKeyEvent event(eType, Qt::Key_O, Qt::NoModifier, "o");
        QApplication::sendEvent(&other, &event);
    }

    struct SViewScale
    {
        float fFactor;
        std::string strName;
    };
    // Declared before the window, so it is built earlier and destroyed later than the window.
    TempSettingsStore m_store;
    std::unique_ptr<MainWindow> m_pWindow;
    std::deque<Script> m_scripts;
    QStringList m_vTitles;
    std::vector<SViewScale> m_vViewScales;
};

// The order matters: the adValues arrays below are matched to these names by index, from the
// samples at 0 to the ground height at 5.
const char* const kAoFields[] = {"m_pwSamples",      "m_pwBlur",         "m_pwGlobalOffset",
                                 "m_pwSkyInfluence", "m_pwGroundEffect", "m_pwGroundHeight"};

TEST_F(MainWindowDialogsTest, WithoutATreeWindowTheCommandsOpenNoDialog)
{
    m_pWindow->GetDialogs().SlotComputeAmbientOcclusion();
    m_pWindow->GetDialogs().SlotArbitrarySceneScale();
    m_pWindow->GetDialogs().SlotSceneUnitConversion();
    EXPECT_TRUE(m_vTitles.isEmpty());
}

TEST_F(MainWindowDialogsTest, AmbientOcclusionCancelKeepsEverythingAndOkStoresTheFields)
{
    CTreeDocument& document = NewModel();
    // Ended before counting, so a step still open from making the model cannot take in what the
    // dialog records.
    document.EndUndoStep();
    const size_t nSteps = document.GetUndoCount();
    const double adValues[] = {12, 0.5, -0.2, 0.75, 0.3, 0.6};

    m_scripts.push_back([&](QDialog& dialog) {
        // The fields start from the model's record.
        EXPECT_EQ(Field(dialog, "m_pwSamples")->value(), 10.0);
        EXPECT_NEAR(Field(dialog, "m_pwGroundHeight")->value(), 0.125, 1e-3);
        for (size_t i = 0; i < 6; ++i)
            Field(dialog, kAoFields[i])->setValue(adValues[i]);
        dialog.findChild<QCheckBox*>("m_pwBypass")->setChecked(true);
        return Press(dialog, QDialogButtonBox::Cancel);
    });
    m_pWindow->GetDialogs().SlotComputeAmbientOcclusion();
    ASSERT_EQ(m_vTitles, QStringList{"Ambient Occlusion"});
    // This is a reference into the model's bake tools, so the checks after the second dialog read
    // the new values through it without fetching it again.
    const AmbientOcclusionSettings& settings = document.GetTreeModel().GetBakeTools().GetAmbientOcclusionSettings();
    EXPECT_EQ(settings.m_nSamples, 10);
    EXPECT_FALSE(m_pWindow->GetPreferences().m_bOBypassesAODialog);
    EXPECT_EQ(document.GetUndoCount(), nSteps);
    EXPECT_FALSE(document.IsUndoStepOpen()) << "a cancel bakes nothing";

    m_scripts.push_back([&](QDialog& dialog) {
        for (size_t i = 0; i < 6; ++i)
            Field(dialog, kAoFields[i])->setValue(adValues[i]);
        dialog.findChild<QCheckBox*>("m_pwBypass")->setChecked(true);
        return Press(dialog, QDialogButtonBox::Ok);
    });
    m_pWindow->GetDialogs().SlotComputeAmbientOcclusion();
    // The settings' step, closed at once so that it keeps the settings of
    // before, and the bake's own step, still open.
    ASSERT_EQ(document.GetUndoCount(), nSteps + 2);
    // nSteps is the old count and therefore the index of the first new record. With 1 step before,
    // the settings are record 1 and the bake is record 2, the one GetUndoName answers for.
    EXPECT_EQ(document.GetUndoRecords()[nSteps].m_strName, "ambient occlusion");
    EXPECT_EQ(document.GetUndoName(), "ambient occlusion");
    EXPECT_EQ(settings.m_nSamples, 12);
    EXPECT_FLOAT_EQ(settings.m_fBlur, 0.5f);
    EXPECT_FLOAT_EQ(settings.m_fGlobalOffset, -0.2f);
    EXPECT_FLOAT_EQ(settings.m_fSkyInfluence, 0.75f);
    EXPECT_FLOAT_EQ(settings.m_fGroundEffect, 0.3f);
    EXPECT_FLOAT_EQ(settings.m_fGroundHeight, 0.6f);
    // The cancelled dialog had the same box ticked and left the preference off, so only the OK
    // carries it over.
    EXPECT_TRUE(m_pWindow->GetPreferences().m_bOBypassesAODialog);
    EXPECT_TRUE(document.IsUndoStepOpen()) << "the bake opens its own step";
}

// Skipping the dialog takes both the preference and a held O key. The three parts try both
// together, the preference alone and the key alone.
TEST_F(MainWindowDialogsTest, WithTheBypassTheOKeyBakesAtOnceAndTheMenuStillAsks)
{
    CTreeDocument& document = NewModel();
    document.EndUndoStep();
    m_pWindow->GetPreferences().m_bOBypassesAODialog = true;

    // The key must be down while the slot runs and be released afterwards; otherwise the menu case
    // further down would also count as a press of O.
    PressKeyO(QEvent::KeyPress);
    m_pWindow->GetDialogs().SlotComputeAmbientOcclusion();
    PressKeyO(QEvent::KeyRelease);
    EXPECT_TRUE(m_vTitles.isEmpty());
    EXPECT_TRUE(document.IsUndoStepOpen()) << "the bake ran";
    // The bake without a dialog works from the stored settings and leaves them alone: the samples
    // are still the 10 a new model starts with.
    EXPECT_EQ(document.GetTreeModel().GetBakeTools().GetAmbientOcclusionSettings().m_nSamples, 10);
    // Closed here so that the check after the cancelled menu dialog can tell whether that dialog
    // opened a step.
    document.EndUndoStep();

    // The menu entry, without the key: the dialog, with the box checked.
    m_scripts.push_back([&](QDialog& dialog) {
        EXPECT_TRUE(dialog.findChild<QCheckBox*>("m_pwBypass")->isChecked());
        return Press(dialog, QDialogButtonBox::Cancel);
    });
    m_pWindow->UpdateMainWindowState();
    ASSERT_TRUE(m_pWindow->actionCompute_ambient_occlusion->isEnabled());
    m_pWindow->actionCompute_ambient_occlusion->trigger();
    EXPECT_EQ(m_vTitles, QStringList{"Ambient Occlusion"});
    EXPECT_FALSE(document.IsUndoStepOpen());

    // Without the bypass the held key still shows the dialog.
    m_pWindow->GetPreferences().m_bOBypassesAODialog = false;
    PressKeyO(QEvent::KeyPress);
    m_pWindow->GetDialogs().SlotComputeAmbientOcclusion();
    PressKeyO(QEvent::KeyRelease);
    // No script is queued for this dialog. The runner rejects it, and its title is the second one
    // noted.
    EXPECT_EQ(m_vTitles.size(), 2);
}

// The copied settings live with the window's dialogs, not with a document or a form, so they
// outlast the first dialog and are offered in the second model's.
TEST_F(MainWindowDialogsTest, CopyInOneTreeAndPasteInAnotherSetsAllSixFields)
{
    NewModel();
    // 12.7 tests the rounding of the samples field. The other five are exact in binary floating
    // point, so a difference after the paste would come from the copy and not from the number.
    const double adValues[] = {12.7, 100, 0.5, 0.125, 0.875, 0.25};
    m_scripts.push_back([&](QDialog& dialog) {
        const QList<QAction*> actions = CopyPasteActions(dialog);
        EXPECT_EQ(actions.size(), 2);
        EXPECT_EQ(actions[0]->text(), "Copy AO settings");
        EXPECT_EQ(actions[1]->text(), "Paste AO settings");
        EXPECT_FALSE(actions[1]->isEnabled()) << "nothing copied yet";
        for (size_t i = 0; i < 6; ++i)
            Field(dialog, kAoFields[i])->setValue(adValues[i]);
        actions[0]->trigger();
        EXPECT_TRUE(actions[1]->isEnabled());
        return Press(dialog, QDialogButtonBox::Cancel);
    });
    m_pWindow->GetDialogs().SlotComputeAmbientOcclusion();
    // The first dialog was cancelled, yet its copy stays: copying does not wait for an OK.
    EXPECT_TRUE(m_pWindow->GetDialogs().IsAmbientOcclusionClipboardValid());
    EXPECT_EQ(m_pWindow->GetDialogs().GetAmbientOcclusionClipboard().m_nSamples, 13) << "no decimals: 12.7 shows 13";

    CTreeDocument& second = NewModel();
    m_scripts.push_back([&](QDialog& dialog) {
        const QList<QAction*> actions = CopyPasteActions(dialog);
        EXPECT_TRUE(actions[1]->isEnabled());
        actions[1]->trigger();
        EXPECT_EQ(Field(dialog, "m_pwSamples")->text(), "13");
        // Starts at 1 because the samples were compared above as shown text, where 12.7 has become
        // 13.
        for (size_t i = 1; i < 6; ++i)
            EXPECT_NEAR(Field(dialog, kAoFields[i])->value(), adValues[i], 1e-6) << kAoFields[i];
        return Press(dialog, QDialogButtonBox::Ok);
    });
    m_pWindow->GetDialogs().SlotComputeAmbientOcclusion();
    EXPECT_EQ(second.GetTreeModel().GetBakeTools().GetAmbientOcclusionSettings().m_nSamples, 13);
    EXPECT_FLOAT_EQ(second.GetTreeModel().GetBakeTools().GetAmbientOcclusionSettings().m_fBlur, 100.0f);
}

// Scales one force and one collision shape by 2 and checks that a single undo brings both back.
TEST_F(MainWindowDialogsTest, ArbitrarySceneScaleOfTwoIsUndoneWholeByOneUndo)
{
    CTreeDocument& document = NewModel();
    CTreeModel& model = document.GetTreeModel();
    CForceObject* pForce = CreateForceObject(&model);
    pForce->SetTranslation(ZelVector3(1.0f, 2.0f, 3.0f));
    CCollisionObject* pCollision = CreateCollisionObject(&model);
    pCollision->SetShape(ZelVector3(1, 2, 3), 0.5f, true, ZelVector3(1, 2, 5));
    // The two objects get a step of their own. Were it left open, the scale could join it and the
    // undo would take the objects away as well.
    document.EndUndoStep();
    const size_t nSteps = document.GetUndoCount();

    m_scripts.push_back([&](QDialog& dialog) {
        QDoubleSpinBox* pScale = Field(dialog, "m_pwScale");
        EXPECT_EQ(pScale->value(), 1.0);
        // The spin box bounds setValue to its range, so asking for 0 leaves its smallest allowed
        // value, which has to be positive.
        pScale->setValue(0.0);
        EXPECT_GT(pScale->value(), 0.0) << "a factor of 0 would fold the scene into a point";
        pScale->setValue(2.0);
        return Press(dialog, QDialogButtonBox::Ok);
    });
    m_pWindow->GetDialogs().SlotArbitrarySceneScale();
    ASSERT_EQ(m_vViewScales.size(), 1u);
    EXPECT_EQ(m_vViewScales[0].fFactor, 2.0f);
    EXPECT_EQ(m_vViewScales[0].strName, "Arbitrary scene scale");
    // The force stood at z = 3, and 3 times 2 is 6: the model is scaled as well as the view.
    EXPECT_EQ(model.GetForces().at(0)->GetTranslation().z, 6.0f);
    // The slot leaves its step open. Ended here, it counts as one step for both objects.
    document.EndUndoStep();
    ASSERT_EQ(document.GetUndoCount(), nSteps + 1);
    EXPECT_EQ(document.GetUndoName(), "Arbitrary scene scale");

    document.Undo();
    // The objects are read from the model again and not through pForce or pCollision, so the
    // checks hold even if undo builds new ones.
    ASSERT_EQ(model.GetForces().size(), 1u);
    ASSERT_EQ(model.GetCollisionObjects().size(), 1u);
    const ZelVector3 vForce = model.GetForces()[0]->GetTranslation();
    EXPECT_EQ(vForce.x, 1.0f);
    EXPECT_EQ(vForce.y, 2.0f);
    EXPECT_EQ(vForce.z, 3.0f);
    ZelVector3 vFirst;
    ZelVector3 vSecond;
    float fRadius = 0.0f;
    bool bCapsule = false;
    std::string strUserData;
    model.GetCollisionObjects()[0]->GetShape(vFirst, fRadius, bCapsule, vSecond, strUserData);
    EXPECT_EQ(fRadius, 0.5f);
    EXPECT_EQ(vFirst.z, 3.0f);
    EXPECT_EQ(vSecond.z, 5.0f);
}

// Each case picks two list entries and gives the expected factor. The last picks the same entry
// twice and still has to scale the view by 1 and record a step.
TEST_F(MainWindowDialogsTest, UnitConversionScalesModelThenViewByTheUnitRatio)
{
    CTreeDocument& document = NewModel();
    const struct
    {
        int nFrom;
        int nTo;
        float fFactor;
    } cases[] = {{1, 4, 30.48f}, {0, 5, 0.0254f}, {3, 3, 1.0f}};
    for (const auto& c : cases)
    {
        // Ends the step left by the round before, so that each conversion records its own.
        document.EndUndoStep();
        m_vViewScales.clear();
        m_scripts.push_back([&](QDialog& dialog) {
            auto* pFrom = dialog.findChild<QComboBox*>("m_pwConvertFrom");
            auto* pTo = dialog.findChild<QComboBox*>("m_pwConvertTo");
            // The list starts at its first entry in every round, also after a round that chose
            // another: the last choice is not remembered.
            EXPECT_EQ(pFrom->currentIndex(), 0);
            EXPECT_EQ(pTo->count(), 7);
            pFrom->setCurrentIndex(c.nFrom);
            pTo->setCurrentIndex(c.nTo);
            return Press(dialog, QDialogButtonBox::Ok);
        });
        // Cleared first, so the redraw request found at the end of the round was made by this
        // conversion.
        m_pWindow->GetIdleRequests().Clear(CIdleRequests::REDRAW);
        m_pWindow->GetDialogs().SlotSceneUnitConversion();
        ASSERT_EQ(m_vViewScales.size(), 1u);
        // The tolerance is relative, a millionth of the factor: about 0.00003 for 30.48, but far
        // less for 0.0254, where a fixed one would be too loose.
        EXPECT_NEAR(m_vViewScales[0].fFactor, c.fFactor, c.fFactor * 1e-6f);
        EXPECT_EQ(m_vViewScales[0].strName, "Scene unit conversion");
        EXPECT_EQ(document.GetUndoName(), "Scene unit conversion") << "even a factor of 1 records its step";
        EXPECT_TRUE(m_pWindow->GetIdleRequests().IsSet(CIdleRequests::REDRAW));
    }

    // Cancel scales nothing.
    m_vViewScales.clear();
    m_scripts.push_back([&](QDialog& dialog) { return Press(dialog, QDialogButtonBox::Cancel); });
    m_pWindow->GetDialogs().SlotSceneUnitConversion();
    EXPECT_TRUE(m_vViewScales.empty());
}

TEST_F(MainWindowDialogsTest, FormsCarryTheirNamesTitlesAndSizes)
{
    NewModel();
    struct SSeen
    {
        QString strName;
        QSize size;
        bool bHelpButton;
    };
    std::vector<SSeen> seen;
    // The recorder is queued four times, and its copies share the one list by reference, so seen
    // fills in the order the slots are called. It rejects each dialog without pressing a button.
    const auto record = [&](QDialog& dialog) {
        seen.push_back({dialog.objectName(), dialog.size(),
                        (dialog.windowFlags() & Qt::WindowContextHelpButtonHint) != 0});
        return static_cast<int>(QDialog::Rejected);
    };
    for (int i = 0; i < 4; ++i)
        m_scripts.push_back(record);
    m_pWindow->GetDialogs().SlotComputeAmbientOcclusion();
    m_pWindow->GetDialogs().SlotArbitrarySceneScale();
    m_pWindow->GetDialogs().SlotSceneUnitConversion();
    m_pWindow->GetDialogs().SlotAbout();
    EXPECT_EQ(m_vTitles, (QStringList{"Ambient Occlusion", "Scene Scale", "Scene Unit Conversion",
                                      "About Verdaxion Modeler"}));
    // Listed in the order of the four calls above, since the comparison goes by index.
    const SSeen expected[] = {{"AmbientOcclusionDialog", {275, 225}, false},
                              {"ScaleDialog", {228, 180}, false},
                              {"UnitConversionDialog", {275, 210}, false},
                              {"AboutDialog", {417, 539}, false}};
    // The size is asserted first because the loop reads seen up to index 3.
    ASSERT_EQ(seen.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(seen[i].strName, expected[i].strName);
        // The designed size at the least; the font's needs may make it larger.
        EXPECT_GE(seen[i].size.width(), expected[i].size.width()) << expected[i].strName.toStdString();
        EXPECT_GE(seen[i].size.height(), expected[i].size.height()) << expected[i].strName.toStdString();
        EXPECT_FALSE(seen[i].bHelpButton);
    }
}

// Opens the dialog through its menu action, so the connection from the menu is tested along with
// the texts.
TEST_F(MainWindowDialogsTest, AboutShowsTheBuildAndTheVersion)
{
    m_scripts.push_back([&](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLabel*>("m_pwBuildInfo")->text(), "64 bit");
        EXPECT_EQ(dialog.findChild<QLabel*>("m_pwVersionLabel")->text(),
                  QString::fromUtf8("Verdaxion\u00AE Modeler version 7.1.7"));
        return Press(dialog, QDialogButtonBox::Close);
    });
    m_pWindow->UpdateMainWindowState();
    ASSERT_TRUE(m_pWindow->actionAbout_Verdaxion_Modeler->isEnabled());
    m_pWindow->actionAbout_Verdaxion_Modeler->trigger();
    EXPECT_EQ(m_vTitles.size(), 1);
}

TEST(CreateMeshFormTest, StartsWithANewMeshAndTheRadiosSwitchTheirFields)
{
    // This test has no fixture to do it, and a widget cannot be built before the application
    // object exists.
    EnsureEditorUiApplication();
    InputDialog<Ui_CreateMeshDialog> dialog(nullptr);
    EXPECT_EQ(dialog.objectName(), "CreateMeshDialog");
    EXPECT_EQ(dialog.windowTitle(), "Create Mesh Asset From Selection");
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog.m_pwNewRadio->isChecked());
    EXPECT_EQ(dialog.m_pwName->text(), "New mesh");
    EXPECT_TRUE(dialog.m_pwName->isEnabled());
    EXPECT_FALSE(dialog.m_pwReplace->isEnabled());
    EXPECT_FALSE(dialog.m_pwLODChoice->isEnabled());
    EXPECT_EQ(dialog.m_pwOrientation->count(), 8);
    EXPECT_EQ(dialog.m_pwFlip->itemText(7), "XYZ");
    EXPECT_FALSE(dialog.m_pwMeshForce->isChecked());

    // A click on one radio also unchecks the other, and the fields have to follow: the name goes
    // off, the replace choice and the level choice come on. Clicking back must reverse this.
    QTest::mouseClick(dialog.m_pwReplaceRadio, Qt::LeftButton);
    EXPECT_FALSE(dialog.m_pwName->isEnabled());
    EXPECT_TRUE(dialog.m_pwReplace->isEnabled());
    EXPECT_TRUE(dialog.m_pwLODChoice->isEnabled());
    QTest::mouseClick(dialog.m_pwNewRadio, Qt::LeftButton);
    EXPECT_TRUE(dialog.m_pwName->isEnabled());
    EXPECT_FALSE(dialog.m_pwReplace->isEnabled());
}
} // namespace

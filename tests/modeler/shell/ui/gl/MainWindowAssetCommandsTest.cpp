// The main window's asset commands and exports through its real widgets: a
// scripted runner answers the create-mesh dialog, a recording service the
// boxes and file dialogs, a fake renderer the database job's pictures.
#include "../RecordingMessageService.h"
#include "EditorUiFixture.h"
#include "TempSettingsStore.h"

#include "CNoWheelComboBox.h"
#include "document/TreeDocument.h"
#include "model/ShaderFailureHandler.h"
#include "model/TreeModel.h"
#include "nodes/cage/CageNode.h"
#include "nodes/start/StartNode.h"
#include "shell/ui/CMainWindowModelCommands.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/CMainWindowAssetPanes.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Script = std::function<int(QDialog&)>;

// Each test calls the window's commands directly and reads the outcome from three places: the
// model, the messages the recording service kept, and what a script noted about its dialog. A test
// queues its scripts and file answers before the command that uses them, because the dialog runner
// answers at once, inside the command.
class MainWindowAssetCommandsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    void SetUp() override
    {
        // A failed assertion returns from SetUp here, so no window is built without a valid
        // settings store; TearDown then resets an empty pointer, which does nothing.
        ASSERT_TRUE(m_store.IsValid());
        m_pWindow = std::make_unique<MainWindow>(true);
        auto pMessages = std::make_unique<RecordingMessageService>();
        // The raw pointer is taken before the move, since the window owns the service afterwards.
        // It may be used only while the window lives.
        m_pMessages = pMessages.get();
        m_pWindow->SetMessageService(std::move(pMessages));
        m_pWindow->SetDialogRunner([this](QDialog& dialog) {
            // A dialog no script was queued for counts as cancelled, so an unexpected one cannot
            // block the run waiting for a user.
            if (m_scripts.empty())
                return static_cast<int>(QDialog::Rejected);
            // The script leaves the queue before it runs, so a dialog opened from inside it would
            // take the next script and not the same one again.
            Script script = std::move(m_scripts.front());
            m_scripts.pop_front();
            return script(dialog);
        });
    }
    // The window goes while the whole fixture still exists: its dialog runner captures this and
    // reads m_scripts, which is declared after m_pWindow and would otherwise be destroyed before
    // it.
    void TearDown() override { m_pWindow.reset(); }

    // The position in the list becomes the mesh's index and the number its id, so {5, 7, 9} puts
    // id 7 at index 1. Each call opens a new document and returns the model of that one.
    CTreeModel& NewModelWithMeshes(std::initializer_list<int> ids)
    {
        m_pWindow->fileNew();
        CTreeModel& model = m_pWindow->GetActiveTreeWindow()->GetTreeModel();
        for (int nId : ids)
            model.GetAssets().AddMesh("Mesh " + std::to_string(nId), nId);
        // The meshes were added straight to the model, so the panes are set to it again before a
        // command uses them.
        m_pWindow->GetAssetPanes().SetModel();
        return model;
    }

    // What the create-mesh dialog showed when it opened.
    struct SShown
    {
        bool bNew = false;
        bool bReplaceEnabled = false;
        QString strName;
        QStringList replaceItems;
        // -1 is also what a combo box reports when it has no current entry.
        int nReplace = -1;
    };
    // Records the dialog, then picks (replace index >= 0: "Replace mesh" at
    // that index) and presses OK, or cancels.
    Script Answer(SShown& shown, int nPickReplace, bool bOk)
    {
        // The script runs after Answer has returned, so the two choices are copied, while shown is
        // held by reference and must outlive the command that opens the dialog.
        return [&shown, nPickReplace, bOk](QDialog& dialog) {
            auto* pNew = dialog.findChild<QRadioButton*>("m_pwNewRadio");
            auto* pReplaceRadio = dialog.findChild<QRadioButton*>("m_pwReplaceRadio");
            auto* pReplace = dialog.findChild<QComboBox*>("m_pwReplace");
            // Everything is recorded before the first click, so it shows the dialog's own
            // preselection and not the script's choice.
            shown.bNew = pNew->isChecked();
            shown.bReplaceEnabled = pReplaceRadio->isEnabled();
            shown.strName = dialog.findChild<QLineEdit*>("m_pwName")->text();
            for (int i = 0; i < pReplace->count(); ++i)
                shown.replaceItems << pReplace->itemText(i);
            shown.nReplace = pReplace->currentIndex();
            if (nPickReplace >= 0)
            {
                // The click lands near the left edge, on the button's indicator: a radio button
                // stretched wider than its label does not react to a click in the empty space,
                // where its centre may lie.
                QTest::mouseClick(pReplaceRadio, Qt::LeftButton, {}, QPoint(5, pReplaceRadio->height() / 2));
                pReplace->setCurrentIndex(nPickReplace);
            }
            auto* pBox = dialog.findChild<QDialogButtonBox*>("buttonBox");
            QTest::mouseClick(pBox->button(bOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
            // The script never calls exec(); the click on the box has already run the dialog's
            // accept or reject, and this is the result it stored.
            return dialog.result();
        };
    }

    TempSettingsStore m_store;
    std::unique_ptr<MainWindow> m_pWindow;
    RecordingMessageService* m_pMessages = nullptr;
    std::deque<Script> m_scripts;
};

// The steps build on each other: the choice confirmed with OK in one dialog is what the next one
// preselects, even across a change of the mesh list.
TEST_F(MainWindowAssetCommandsTest, CreateMeshPreselectsNewThenTheReplacedMeshById)
{
    // Without meshes: only a new mesh can be made.
    NewModelWithMeshes({});
    SShown empty;
    m_scripts.push_back(Answer(empty, -1, false));
    m_pWindow->GetAssetPanes().GenerateMeshFromSelection();
    EXPECT_TRUE(empty.bNew);
    EXPECT_FALSE(empty.bReplaceEnabled);
    EXPECT_EQ(empty.replaceItems, QStringList{"<No Meshes>"});
    EXPECT_EQ(empty.strName, "New Mesh");

    CTreeModel& model = NewModelWithMeshes({5, 7, 9});
    CTreeDocument& document = *m_pWindow->GetActiveTreeWindow();
    SShown first;
    // Index 1 is the mesh with id 7. The choice is remembered although the command then ends in
    // the alert.
    m_scripts.push_back(Answer(first, 1, true));
    m_pWindow->GetAssetPanes().GenerateMeshFromSelection();
    EXPECT_TRUE(first.bNew);
    EXPECT_TRUE(first.bReplaceEnabled);
    EXPECT_EQ(first.replaceItems, (QStringList{"Mesh 5", "Mesh 7", "Mesh 9"}));
    // Nothing selected has geometry: the alert, and nothing changed.
    EXPECT_EQ(model.GetAssets().GetMeshes().size(), 3u);
    EXPECT_FALSE(document.IsUndoStepOpen());
    // Neither an open nor a finished undo step may be left by a command that changed nothing.
    EXPECT_EQ(document.GetUndoCount(), 0u);
    ASSERT_FALSE(m_pMessages->m_vMessages.empty());
    EXPECT_TRUE(m_pMessages->m_vMessages.back().strText.contains("No selected geometry"));

    SShown second;
    m_scripts.push_back(Answer(second, -1, true));
    m_pWindow->GetAssetPanes().GenerateMeshFromSelection();
    EXPECT_FALSE(second.bNew);
    EXPECT_EQ(second.nReplace, 1);

    // The remembered mesh (id 7) moves to the end: found by id, not place.
    model.GetAssets().RemoveMesh(1);
    // The list goes from 5, 7, 9 to 5, 9 and then 5, 9, 7, so id 7 is now at index 2; a remembered
    // index 1 would wrongly select Mesh 9.
    model.GetAssets().AddMesh("Mesh 7", 7);
    SShown moved;
    m_scripts.push_back(Answer(moved, -1, false));
    m_pWindow->GetAssetPanes().GenerateMeshFromSelection();
    EXPECT_EQ(moved.replaceItems, (QStringList{"Mesh 5", "Mesh 9", "Mesh 7"}));
    EXPECT_EQ(moved.nReplace, 2);

    // Gone: the first mesh.
    model.GetAssets().RemoveMesh(2);
    SShown gone;
    m_scripts.push_back(Answer(gone, -1, false));
    m_pWindow->GetAssetPanes().GenerateMeshFromSelection();
    // Losing the remembered mesh does not bring back "New mesh": the replace choice stays and only
    // its target falls back to index 0.
    EXPECT_FALSE(gone.bNew);
    EXPECT_EQ(gone.nReplace, 0);
}

TEST_F(MainWindowAssetCommandsTest, ShowAssetTakesTheIdAndTheDrawFlagTogglesItsBit)
{
    // Fourteen meshes; the one with id 12 is the third.
    std::initializer_list<int> ids = {40, 41, 12, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53};
    CTreeModel& model = NewModelWithMeshes(ids);
    // The list is long enough for 12 to be a valid index as well: read as an index it would show
    // "Mesh 52", so only a lookup by id gives "Mesh 12".
    m_pWindow->ShowAsset(3, 12, false);
    auto* pCombo = m_pWindow->GetAssetPanes().GetMeshPane()->findChild<QComboBox*>("m_pwNameCombo");
    ASSERT_NE(pCombo, nullptr);
    EXPECT_EQ(pCombo->currentText(), "Mesh 12");

    const uint32_t uiStart = model.GetDrawState().GetDrawFlags();
    // The action carries its flag bit as data; the expected values below flip this same bit.
    ASSERT_EQ(m_pWindow->actionBranches->data().toInt(), 4);
    // Odd triggers flip the bit and even ones restore it, so after the third it differs from the
    // start, which the last check relies on.
    for (int i = 1; i <= 3; ++i)
    {
        m_pWindow->actionBranches->trigger();
        EXPECT_EQ(model.GetDrawState().GetDrawFlags(), (i % 2 != 0) ? (uiStart ^ 4u) : uiStart) << i;
    }
    // Without a sending action nothing changes.
    m_pWindow->GetModelCommands().SlotDrawFlag();
    EXPECT_EQ(model.GetDrawState().GetDrawFlags(), uiStart ^ 4u);
}

TEST_F(MainWindowAssetCommandsTest, ExportCagesWritesTheFileOrSaysWhyNot)
{
    m_pWindow->fileNew();
    m_pWindow->ExportCages();
    ASSERT_EQ(m_pMessages->m_vMessages.size(), 1u);
    EXPECT_EQ(m_pMessages->m_vMessages[0].strTitle, "File error");
    EXPECT_EQ(m_pMessages->m_vMessages[0].strText, "There are no cages in this model to be exported.");
    // The check for cages comes before the file dialog, so the user is not asked for a name in
    // vain.
    EXPECT_TRUE(m_pMessages->m_vFileQuestions.empty());

    // One cage's control mesh (a single quad) below the root, for this test only.
    ZelDisplayObject* pRoot = m_pWindow->GetActiveTreeWindow()->GetTreeModel().GetRootNode();
    ASSERT_NE(pRoot, nullptr);
    // The cage lives on the stack, so it must leave the tree before the test body ends. It is
    // removed ahead of the assertions below, since a failing ASSERT returns at once and would skip
    // the removal.
    CCageNode cage;
    cage.m_vecCageVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    cage.m_vecCageFaceVertices = {0, 1, 2, 3};
    pRoot->AddChild(&cage, true);
    QTemporaryDir folder;
    const QString strGood = folder.filePath("cage.obj");
    // The answers are used in order: an empty list for a cancelled dialog, a path that can be
    // written, and one in a folder that does not exist.
    m_pMessages->m_vFileAnswers = {{}, {strGood}, {folder.filePath("missing/cage.obj")}};
    m_pWindow->ExportCages(); // cancelled
    m_pWindow->ExportCages();
    m_pWindow->ExportCages();
    pRoot->RemoveChild(&cage, true);

    ASSERT_EQ(m_pMessages->m_vFileQuestions.size(), 3u);
    EXPECT_EQ(m_pMessages->m_vFileQuestions[0].strCaption, "Export Cages");
    EXPECT_EQ(m_pMessages->m_vFileQuestions[0].strFilter, "Wavefront OBJ (*.obj)");
    std::ifstream written(strGood.toStdString());
    const std::string strText(std::istreambuf_iterator<char>(written), {});
    // The face indices count from 0 in the node but from 1 in an OBJ file, so 0 1 2 3 is written
    // as "f 1 2 3 4".
    EXPECT_NE(strText.find("v 1 1 0\nv 0 1 0\nf 1 2 3 4\n"), std::string::npos) << strText;
    // One message is from the export without cages and one from the missing folder; the cancelled
    // and the successful export add none.
    ASSERT_EQ(m_pMessages->m_vMessages.size(), 2u);
    EXPECT_EQ(m_pMessages->m_vMessages[1].strText, "Cages could not be exported");
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("missing/cage.obj")));
}

// What the job handed the renderer for one picture, and whether undo was suspended at that moment.
struct SRendered
{
    QString strPicture;
    int nSize = 0;
    int nBackground = 0;
    bool bUndoSuspended = false;
};

TEST_F(MainWindowAssetCommandsTest, DatabaseJobRendersSavesAndGoesOnAfterBadRecords)
{
    QTemporaryDir folder;
    const QString strModel = folder.filePath("models/oak.vpm");
    ASSERT_TRUE(QDir().mkpath(folder.filePath("models")));
    ASSERT_TRUE(QDir().mkpath(folder.filePath("db/pictures")));
    {
        CTreeDocument document;
        ASSERT_TRUE(document.Save(strModel.toStdString(), false));
    }
    const std::string strPicture = folder.filePath("db/pictures/oak.jpg").toStdString();
    // The first line holds the options; each record then takes three lines: name, model path,
    // picture path. The temporary stream closes at the end of the statement, so the file is
    // complete before the job reads it.
    std::ofstream(folder.filePath("job.txt").toStdString())
        << "\n"                                                          // every default
        << "oak_tree\n" << strModel.toStdString() << "\n" << strPicture << "\n"
        << "..\n" << strModel.toStdString() << "\n" << strPicture << "\n" // refused
        << "missing\n" << folder.filePath("models/none.vpm").toStdString() << "\n" << strPicture << "\n"
        << "birch\n" << strModel.toStdString() << "\n" << strPicture << "\n";
    std::vector<SRendered> rendered;
    m_pWindow->SetDatabaseImageRenderer([&](CTreeDocument& document, const QString& strPath, int nSize, int nBack) {
        (void)document;
        // The undo state has to be read here, during the job, because it is restored by the time
        // the job returns.
        rendered.push_back({strPath, nSize, nBack, m_pWindow->GetApp().IsUndoSuspended()});
        return true;
    });

    // The exit code is 1 because two of the four records fail, yet the good record after them is
    // still rendered.
    EXPECT_EQ(m_pWindow->RunDatabaseImageJob(folder.filePath("job.txt")), 1);
    ASSERT_EQ(rendered.size(), 2u);
    for (const SRendered& picture : rendered)
    {
        EXPECT_EQ(picture.strPicture.toStdString(), strPicture);
        // 600 and -1 are the defaults that the empty options line stands for.
        EXPECT_EQ(picture.nSize, 600);
        EXPECT_EQ(picture.nBackground, -1);
        EXPECT_TRUE(picture.bUndoSuspended);
    }
    EXPECT_FALSE(m_pWindow->GetApp().IsUndoSuspended());
    // The model is stored under Trees, beside the pictures folder, in a folder named after the
    // record; two records sharing one model therefore get a copy each.
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("db/Trees/oak_tree/oak.vpm")));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("db/Trees/birch/oak.vpm")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("db/Trees/missing")));
    // Every job window is closed.
    EXPECT_EQ(m_pWindow->GetActiveTreeWindow(), nullptr);
}

TEST_F(MainWindowAssetCommandsTest, DuringTheDatabaseJobAShaderFailureGoesToStandardErrorNotToABox)
{
    QTemporaryDir folder;
    const QString strModel = folder.filePath("oak.vpm");
    {
        CTreeDocument document;
        ASSERT_TRUE(document.Save(strModel.toStdString(), false));
    }
    std::ofstream(folder.filePath("job.txt").toStdString())
        << "\noak\n"
        << strModel.toStdString() << "\n"
        << folder.filePath("pictures/oak.jpg").toStdString() << "\n";
    ShaderFailureHandler* pHandler = ShaderFailureHandler::Get();
    ASSERT_NE(pHandler, nullptr);
    // The view's first load fails while the picture renders, and no picture is written.
    m_pWindow->SetDatabaseImageRenderer([pHandler](CTreeDocument&, const QString&, int, int) {
        pHandler->ShowShaderFailure("No shaders", "compile log", true);
        return false;
    });
    // Only the job runs under the capture, and the captured text is fetched before any check.
    testing::internal::CaptureStderr();
    const int nExitCode = m_pWindow->RunDatabaseImageJob(folder.filePath("job.txt"));
    const std::string strError = testing::internal::GetCapturedStderr();
    EXPECT_EQ(nExitCode, 1);
    EXPECT_NE(strError.find("No shaders"), std::string::npos) << strError;
    // Two texts are expected: the handler's own message and the job's report on the picture, which
    // the renderer's false brings about.
    EXPECT_NE(strError.find("could not be rendered"), std::string::npos) << strError;
    EXPECT_TRUE(m_pMessages->m_vMessages.empty());
    EXPECT_TRUE(m_pMessages->m_vExitCodes.empty());
    // Once the job has ended, the window shows its box again.
    pHandler->ShowShaderFailure("No shaders", "compile log", false);
    EXPECT_EQ(m_pMessages->m_vMessages.size(), 1u);
}

TEST_F(MainWindowAssetCommandsTest, DatabaseJobModeOneSkipsAnArchivedPictureWithoutOpeningItsModel)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.filePath("db/pictures")));
    ASSERT_TRUE(QDir().mkpath(folder.filePath("db/Trees")));
    std::ofstream(folder.filePath("db/pictures/oak.png").toStdString()) << "picture";
    // The record's name is oak_tree but the archive is "oak tree.zip": the underscore has to match
    // a space for the record to count as archived.
    std::ofstream(folder.filePath("db/Trees/oak tree.zip").toStdString()) << "archive";
    // The model does not exist: opening it would fail the job.
    std::ofstream(folder.filePath("job.txt").toStdString())
        << "1 200 3 -1 1\noak_tree\n" << folder.filePath("none.vpm").toStdString() << "\n"
        << folder.filePath("db/pictures/oak.png").toStdString() << "\n";
    int nRendered = 0;
    // Counts the calls and reports success each time, so a wrongly rendered picture shows up in
    // the count and not as a failed job.
    m_pWindow->SetDatabaseImageRenderer([&](CTreeDocument&, const QString&, int, int) { return ++nRendered > 0; });
    EXPECT_EQ(m_pWindow->RunDatabaseImageJob(folder.filePath("job.txt")), 0);
    EXPECT_EQ(nRendered, 0);
    // A job file that cannot be found is a failure, unlike a job whose only record was skipped,
    // which returns 0.
    EXPECT_EQ(m_pWindow->RunDatabaseImageJob(folder.filePath("absent.txt")), 1);
}
} // namespace

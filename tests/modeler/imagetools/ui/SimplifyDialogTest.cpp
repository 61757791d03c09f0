/*
 * Drives the simplification dialog from opening to OK or Cancel without a graphics view or a
 * person at the screen. The fixture saves a small model in a temporary folder, and hooks answer
 * the message boxes and the folder choice. FakeShotRenderer stands in for the shot view and writes
 * small image files, while ProgressApp records the progress display and can cancel it. The tests
 * click the real widgets, found by object name, and then look at the files, the model, the
 * settings and the recorded messages. Failure and cancel cases check that these are left as they
 * were.
 */
#include "../../model/EditingTestFixture.h"

#include "TempSettingsStore.h"
#include "WidgetsApplication.h"
#include "ZelBox.h"
#include "ZelMatrix3.h"
#include "ZelSysApp.h"
#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "imagetools/SimplifiedTemplateWriter.h"
#include "imagetools/SimplifyShotRenderer.h"
#include "imagetools/ui/CSimplifyDialog.h"
#include "imagetools/ui/SimplifyTool.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{
// A shot view without GL: RenderShot writes a Targa file of the channel's
// depth, filled with the channel number; it records what it was asked.
class FakeShotRenderer : public SimplifyShotRenderer
{
public:
    void SetModel(CTreeModel*) override {}
    void SetShotStoredCallback(std::function<void()> fnStored) override { m_fnStored = std::move(fnStored); }
    void SetSubject(const ZelVector3&, const ZelMatrix3&, const ZelBox&) override
    {
        // Each subject gets its own zoom, 1, 2, 3 and so on, so a test can tell from the zoom
        // alone which stored view was brought back.
        m_view.m_fZoom = 1.0f + static_cast<float>(m_nSubjects++);
    }
    void ApplyViewState(const ShotViewState& state) override { m_view = state; }
    ShotViewState GetViewState() const override { return m_view; }
    void SetCutoutSettings(bool, const CutoutSettings&) override {}
    const SMeshAsset& GetCutoutMesh() const override { return m_mesh; }
    void Redraw() override
    {
        // Calls back at once, within Redraw itself, so a test needs no event loop before it looks
        // at the stored shot.
        if (m_fnStored)
            m_fnStored();
    }
    void SetResolution(int nPixels) override { m_nResolution = nPixels; }
    void SetNormalIntensity(float) override {}
    void SetBusy(bool bBusy) override { m_bBusy = bBusy; }
    bool RenderShot(const std::string& strPath, Channel eChannel) override
    {
        // Recorded before the failure check, so the list also holds the render that fails.
        m_vRenders.push_back(eChannel);
        // m_nFailAt is the number of renders that still succeed: with 5, the sixth one fails. At
        // four channels a shot, that is the second channel of the second shot.
        if (m_nFailAt >= 0 && static_cast<int>(m_vRenders.size()) > m_nFailAt)
            return false;
        // This channel succeeds without a file of its own, but it still counts as a render.
        if (eChannel == kSpecular)
            return true;
        // The normal picture has three bytes a pixel, the others four; the file sizes checked
        // after OK depend on this.
        const int nBytes = eChannel == kNormal ? 3 : 4;
        // The 18 byte Targa header; type 2 is an uncompressed true-colour picture. Width and
        // height are stored low byte first, so 1024 becomes the bytes 0 and 4.
        unsigned char aHeader[18] = {0, 0, 2};
        aHeader[12] = static_cast<unsigned char>(m_nResolution & 0xFF);
        aHeader[13] = static_cast<unsigned char>(m_nResolution >> 8);
        aHeader[14] = aHeader[12];
        aHeader[15] = aHeader[13];
        aHeader[16] = static_cast<unsigned char>(nBytes * 8);
        aHeader[17] = 8;
        std::ofstream file(strPath, std::ios::binary);
        file.write(reinterpret_cast<const char*>(aHeader), sizeof(aHeader));
        const std::string strPixels(static_cast<size_t>(m_nResolution) * m_nResolution * nBytes,
                                    static_cast<char>(eChannel));
        file.write(strPixels.data(), static_cast<std::streamsize>(strPixels.size()));
        return file.good();
    }

    std::function<void()> m_fnStored;
    ShotViewState m_view;
    SMeshAsset m_mesh;
    int m_nSubjects = 0;
    int m_nResolution = 0;
    bool m_bBusy = false;
    int m_nFailAt = -1;
    std::vector<Channel> m_vRenders;
};

// The host with a progress display that records and can cancel.
class ProgressApp : public EditingTestApp
{
public:
    // m_nOpen goes up here and down in EndProgress, so a value of 0 after OK shows that the
    // display was closed on that path too.
    bool BeginProgress(const char* pTitle, int nSteps, bool) override
    {
        m_vTitles.emplace_back(pTitle);
        m_vStepCounts.push_back(nSteps);
        ++m_nOpen;
        return true;
    }
    // Steps are only counted once a cancel step is set, because the left side of the || is true
    // otherwise. With 2, the first step passes as 1 < 2 and the second returns false.
    bool StepProgress(int, const char*) override { return m_nCancelAt < 0 || ++m_nSteps < m_nCancelAt; }
    void EndProgress() override { --m_nOpen; }

    std::vector<std::string> m_vTitles;
    std::vector<int> m_vStepCounts;
    int m_nOpen = 0;
    int m_nSteps = 0;
    int m_nCancelAt = -1; // the step (1-based) the user cancels at; -1 never
};

// Reads the bytes unchanged, so that two saved models can be compared whole; a file that cannot be
// opened gives an empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A saved model with a spine generator "Twigs" of five nodes below the Tree,
// the templates in app_data beside the program folder.
class SimplifyDialogTest : public ::testing::Test
{
protected:
    // Qt needs its application object before the first widget is made, so this runs once ahead of
    // the tests.
    static void SetUpTestSuite() { EnsureWidgetsApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        // The process id and the test name keep runs apart, and the removal below gives a clean
        // start if the folder is left from before.
        m_root = fs::temp_directory_path() / ("simplify_dialog_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "bin");
        fs::create_directories(m_root / "app_data");
        fs::create_directories(m_root / "model");
        // The host must know the model and the program folder before the dialog is made, since the
        // templates are looked up from the program folder.
        m_app.m_pModel = &Model();
        m_app.m_strAppDirectory = (m_root / "bin").string();
        std::string strError;
        ASSERT_TRUE(SimplifiedTemplateWriter::WriteAll((m_root / "app_data").string(), strError)) << strError;

        CGenerator* pTree = Model().GetTreeGenerator();
        m_pSource = CreateGenerator(&Model(), Model().GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        m_pSource->SetName("Twigs");
        m_pSource->SetLevel(1);
        CreateLink(&Model(), pTree, m_pSource);
        // Five nodes give the browsing tests a known range to wrap in. Each node is told its
        // generator, added to it, and then hung below the root node.
        for (int i = 0; i < 5; ++i)
        {
            CNode* pNode = m_pSource->CreateNode();
            pNode->m_pGenerator = m_pSource;
            m_pSource->AddNode(pNode);
            Model().GetRootNode()->AddChild(pNode, true);
        }
        // Saving gives the document a path, and the dialog puts its output folder beside that
        // file. The test with an unsaved model shows the other way, where a folder is asked for.
        ASSERT_TRUE(m_document.Save((m_root / "model" / "tree.vpm").string(), false).Report(ZelSysApp::Instance()));
        // The save's own progress display is no part of what the tests watch.
        m_app.m_vTitles.clear();
        m_app.m_vStepCounts.clear();
        // Takes the place of showing the box: title and text are kept as "title: text" for the
        // checks, and the prepared answer is returned at once, so no test waits for a click.
        m_hooks.m_fnRunMessage = [this](QMessageBox& box) {
            m_vMessages.push_back(box.windowTitle().toStdString() + ": " + box.text().toStdString());
            return static_cast<int>(m_nAnswer);
        };
        // An empty string stands for a cancelled folder dialog.
        m_hooks.m_fnChooseFolder = [this]() { return m_strChosenFolder; };
    }
    void TearDown() override { fs::remove_all(m_root); }

    CTreeModel& Model() { return m_document.GetTreeModel(); }
    std::unique_ptr<CSimplifyDialog> MakeDialog()
    {
        return std::make_unique<CSimplifyDialog>(*m_pSource, m_document, &m_renderer, nullptr, m_hooks);
    }
    template <typename T>
    static T* Find(CSimplifyDialog& dialog, const char* pName)
    {
        // Gives null when no child has both this name and this type, so the names in the tests
        // must match the object names set in the dialog.
        return dialog.findChild<T*>(pName);
    }
    // Every file below the folder, relative, sorted.
    static std::vector<std::string> FilesBelow(const fs::path& folder)
    {
        std::vector<std::string> files;
        if (fs::exists(folder))
        {
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                files.push_back(fs::relative(entry.path(), folder).generic_string());
        }
        // Directory iteration has no fixed order, so the list is sorted to be comparable. Folders
        // are entries too: a shot folder with three files counts as four.
        std::sort(files.begin(), files.end());
        return files;
    }

    TempSettingsStore m_store;
    // Members are destroyed in reverse order, so the host outlives the document declared after it.
    // Dialogs made inside a test are gone before TearDown and before these members.
    ProgressApp m_app;
    CTreeDocument m_document;
    CGenerator* m_pSource = nullptr;
    FakeShotRenderer m_renderer;
    CSimplifyDialog::Hooks m_hooks;
    std::vector<std::string> m_vMessages;
    QMessageBox::StandardButton m_nAnswer = QMessageBox::Ok;
    QString m_strChosenFolder;
    fs::path m_root;
};

TEST_F(SimplifyDialogTest, OpensWithOneShotInADatedFolderBesideTheModel)
{
    auto pDialog = MakeDialog();
    ASSERT_TRUE(pDialog->IsReady());
    const fs::path folder = fs::u8path(pDialog->GetOutputFolder());
    EXPECT_EQ(folder.parent_path(), m_root / "model");
    // rfind with position 0 can only match at the start, so this asks whether the name begins with
    // the prefix; the rest depends on the time of the run.
    EXPECT_EQ(folder.filename().string().rfind("Simplified_", 0), 0u);
    EXPECT_TRUE(fs::is_directory(folder));
    auto* pList = Find<QListWidget>(*pDialog, "m_pwList");
    ASSERT_EQ(pList->count(), 1);
    EXPECT_EQ(pList->item(0)->text(), "shot_1");
    EXPECT_EQ(pDialog->windowTitle(), "Simplification Tool");
    // Index 3 stands for 1024 pixels. These are the defaults, as the fixture's settings hold no
    // keys yet.
    EXPECT_EQ(Find<QComboBox>(*pDialog, "m_pwResolution")->currentIndex(), 3);
    EXPECT_EQ(Find<QComboBox>(*pDialog, "m_pwAddCenter")->currentIndex(), 2);
    EXPECT_TRUE(Find<QCheckBox>(*pDialog, "m_pwExtraMaps")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(*pDialog, "m_pwFoldMeshes")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(*pDialog, "m_pwCrossPieces")->isChecked());
    // The placeholder holds the shot view's place.
    EXPECT_NE(pDialog->GetShotMakerWidget(), nullptr);
    EXPECT_EQ(pDialog->GetShotMakerWidget()->objectName(), "m_pwShotMaker");

    // Optional: with this environment variable set to a file name, the dialog is shown and its
    // picture saved there. Nothing is checked in this part.
    if (const char* pShot = std::getenv("SIMPLIFY_DIALOG_SCREENSHOT"))
    {
        pDialog->show();
        QApplication::processEvents();
        pDialog->grab().save(pShot);
    }
}

TEST_F(SimplifyDialogTest, UnsavedModelAsksForAFolderAndProbesWithAFreshFile)
{
    CTreeDocument unsaved;
    CGenerator* pSource = CreateGenerator(&unsaved.GetTreeModel(),
                                          unsaved.GetTreeModel().GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    // Cancelling the folder dialog: never shown.
    m_strChosenFolder.clear();
    {
        // With m_strChosenFolder empty, the dialog counts as not ready, which tells the caller not
        // to show it.
        CSimplifyDialog dialog(*pSource, unsaved, &m_renderer, nullptr, m_hooks);
        EXPECT_FALSE(dialog.IsReady());
    }
    // A chosen folder is used as it is; the user's own "test.txt" survives.
    const fs::path chosen = m_root / "chosen";
    fs::create_directories(chosen);
    // A file with a likely probe name: the test for write access must neither overwrite it nor
    // delete it, nor leave a file of its own behind.
    std::ofstream(chosen / "test.txt") << "keep";
    m_strChosenFolder = QString::fromStdString(chosen.string());
    CSimplifyDialog dialog(*pSource, unsaved, &m_renderer, nullptr, m_hooks);
    EXPECT_TRUE(dialog.IsReady());
    EXPECT_EQ(dialog.GetOutputFolder(), chosen.string());
    EXPECT_EQ(ReadFile(chosen / "test.txt"), "keep");
    EXPECT_EQ(FilesBelow(chosen), std::vector<std::string>{"test.txt"});
}

TEST_F(SimplifyDialogTest, BrowsingWrapsAndSelectingAShotRestoresIt)
{
    auto pDialog = MakeDialog();
    // Previous steps back one node at a time, from the first to the last;
    // five Nexts come back to where they started.
    auto* pPrevious = Find<QPushButton>(*pDialog, "m_pwPrevious");
    auto* pNext = Find<QPushButton>(*pDialog, "m_pwNext");
    for (int i = 0; i < 5; ++i)
    {
        // The starting node is not assumed, so each click is compared with the position before it.
        // One step back among five is four forward: from 0 this gives (0 + 4) % 5 = 4.
        const int nBefore = pDialog->GetCurrentNodeIndex();
        pPrevious->click();
        EXPECT_EQ(pDialog->GetCurrentNodeIndex(), (nBefore + 4) % 5);
    }
    const int nStart = pDialog->GetCurrentNodeIndex();
    for (int i = 0; i < 5; ++i)
        pNext->click();
    EXPECT_EQ(pDialog->GetCurrentNodeIndex(), nStart);

    // A second shot, then back to the first: its node and view come back.
    const SimplifyShotRecord first = pDialog->GetShotRecords()[0];
    // Adding a shot makes it the current one, so going back to row 0 below is a real change that
    // has to restore the first record.
    Find<QPushButton>(*pDialog, "m_pwAdd")->click();
    auto* pList = Find<QListWidget>(*pDialog, "m_pwList");
    ASSERT_EQ(pList->count(), 2);
    EXPECT_EQ(pList->item(1)->text(), "shot_2");
    pList->setCurrentRow(0);
    EXPECT_EQ(pDialog->GetCurrentShotIndex(), 0);
    EXPECT_EQ(pDialog->GetCurrentNodeIndex(), pDialog->GetShotRecords()[0].m_nSourceNode);
    // The fake's zoom differs from subject to subject, so equal values mean that this record's
    // view was applied.
    EXPECT_EQ(m_renderer.m_view.m_fZoom, pDialog->GetShotRecords()[0].m_view.m_fZoom);
    (void)first;

    // Removing down to one entry, then the last one is refused.
    Find<QPushButton>(*pDialog, "m_pwRemove")->click();
    // One entry is left, so the next click must be refused with a message and the list must keep
    // its length.
    ASSERT_EQ(pList->count(), 1);
    Find<QPushButton>(*pDialog, "m_pwRemove")->click();
    EXPECT_EQ(pList->count(), 1);
    ASSERT_EQ(m_vMessages.size(), 1u);
    EXPECT_EQ(m_vMessages[0].rfind("Unsupported Action: There must be at least one shot.", 0), 0u);
    // The removed entry's record stays, unreferenced.
    EXPECT_EQ(pDialog->GetShotRecords().size(), 2u);
}

TEST_F(SimplifyDialogTest, BrowsingWithoutNodesDoesNothing)
{
    CGenerator* pEmpty = CreateGenerator(&Model(), Model().GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    CreateLink(&Model(), Model().GetTreeGenerator(), pEmpty);
    CSimplifyDialog dialog(*pEmpty, m_document, &m_renderer, nullptr, m_hooks);
    for (const char* pButton : {"m_pwRandomize", "m_pwNext", "m_pwPrevious"})
        Find<QPushButton>(dialog, pButton)->click();
    EXPECT_EQ(dialog.GetCurrentNodeIndex(), 0);
    // No node means no subject: the renderer must not have been given one, neither on opening nor
    // by the three buttons.
    EXPECT_EQ(m_renderer.m_nSubjects, 0);
}

TEST_F(SimplifyDialogTest, OkWritesTheFilesMaterialsMeshesAndReplacesTheGenerator)
{
    auto pDialog = MakeDialog();
    Find<QPushButton>(*pDialog, "m_pwAdd")->click();
    Find<QPushButton>(*pDialog, "m_pwAdd")->click();
    auto* pList = Find<QListWidget>(*pDialog, "m_pwList");
    // Two entries with one text write into "T" and "T_01".
    pList->item(0)->setText("T");
    // Only the folder gets the number; the files inside both folders are named after the entry
    // text, as the list of expected files shows.
    pList->item(1)->setText("T");
    // The smallest size, 64 pixels, keeps the written files small.
    Find<QComboBox>(*pDialog, "m_pwResolution")->setCurrentIndex(7);
    Find<QCheckBox>(*pDialog, "m_pwCrossPieces")->setChecked(true);
    // A triangle 4 high, so the embedded mesh must be scaled down for its y extent to come out as
    // 1.
    m_renderer.m_mesh.Lods[0].Vertices.resize(3);
    m_renderer.m_mesh.Lods[0].Vertices[1].Position = ZelVector3(1.0f, 0.0f, 0.0f);
    m_renderer.m_mesh.Lods[0].Vertices[2].Position = ZelVector3(0.0f, 4.0f, 0.0f);
    m_renderer.m_mesh.Lods[0].Indices = {0, 1, 2};
    pList->setCurrentRow(0);
    // Filling the fake's mesh directly does not tell the dialog about it. Each row is therefore
    // selected and stored by hand, which copies the mesh into that shot's record before OK uses
    // it.
    pDialog->StoreCurrentShot();
    pList->setCurrentRow(1);
    pDialog->StoreCurrentShot();
    pList->setCurrentRow(2);
    pDialog->StoreCurrentShot();
    // Counted before OK, as the model may already hold colour sets and materials; the checks below
    // look at the growth only.
    const size_t nColorSets = Model().GetAssets().GetColorSets().size();
    const size_t nMaterials = Model().GetAssets().GetMaterials().size();

    pDialog->SlotOK();
    // 1 is the accepted result; if it is missing, the first recorded message is printed to show
    // why.
    EXPECT_EQ(pDialog->result(), 1) << (m_vMessages.empty() ? "" : m_vMessages[0]);
    EXPECT_TRUE(m_vMessages.empty());
    const fs::path out = fs::u8path(pDialog->GetOutputFolder());
    EXPECT_EQ(FilesBelow(out),
              (std::vector<std::string>{"T", "T/T.tga", "T/T_Normal.tga", "T/T_Spec.tga", "T_01", "T_01/T.tga",
                                        "T_01/T_Normal.tga", "T_01/T_Spec.tga", "shot_3", "shot_3/shot_3.tga",
                                        "shot_3/shot_3_Normal.tga", "shot_3/shot_3_Spec.tga"}));
    // 2^(13 - 7) = 64 pixels: 18 + 64 x 64 x 4 or x 3 bytes.
    EXPECT_EQ(fs::file_size(out / "T" / "T.tga"), 18u + 64 * 64 * 4);
    // The normal picture has three bytes a pixel: 18 + 64 x 64 x 3 = 12306 bytes, against 16402
    // for the other two files.
    EXPECT_EQ(fs::file_size(out / "T" / "T_Normal.tga"), 18u + 64 * 64 * 3);
    EXPECT_EQ(fs::file_size(out / "T" / "T_Spec.tga"), 18u + 64 * 64 * 4);
    // One progress display: three shots and the apply.
    EXPECT_EQ(m_app.m_vTitles, std::vector<std::string>{"Simplify"});
    EXPECT_EQ(m_app.m_vStepCounts, std::vector<int>{4});
    EXPECT_EQ(m_app.m_nOpen, 0);
    EXPECT_FALSE(m_renderer.m_bBusy);

    const CAssets& assets = Model().GetAssets();
    // One colour set for the whole run, but one material for each of the three shots.
    ASSERT_EQ(assets.GetColorSets().size(), nColorSets + 1);
    EXPECT_EQ(assets.GetColorSets().back().Name.rfind("Simplify ", 0), 0u);
    EXPECT_EQ(assets.GetMaterials().size(), nMaterials + 3);
    ASSERT_EQ(assets.GetMeshes().size(), 3u);
    for (const SMeshAsset& mesh : assets.GetMeshes())
    {
        EXPECT_TRUE(mesh.Embedded);
        EXPECT_FLOAT_EQ(mesh.Lods[0].Extents[4] - mesh.Lods[0].Extents[1], 1.0f);
    }

    // The source is unlinked; "Twigs (Simplified)" and "Twigs (Cross)" hang below the Tree.
    std::vector<CGenerator*> children;
    Model().GetGraph().GetChildGenerators(Model().GetTreeGenerator(), children);
    std::vector<std::string> names;
    for (CGenerator* pChild : children)
        names.emplace_back(pChild->GetName());
    // The order matters here: children.back() and children[0] below rely on the simplified
    // generator coming before the cross one.
    EXPECT_EQ(names, (std::vector<std::string>{"Twigs (Simplified)", "Twigs (Cross)"}));
    CGenerator* pCross = children.back();
    EXPECT_FLOAT_EQ(dynamic_cast<CSplineProperty*>(pCross->FindProperty("Frond:Roll"))->GetCurveValue(), 0.5f);
    EXPECT_FLOAT_EQ(
        dynamic_cast<CSplineProperty*>(children[0]->FindProperty("Frond:Mesh:Normal bias"))->GetCurveValue(), 0.5f);
    // The widget states are written to the settings by a successful OK; the cancel and failure
    // tests check that the keys stay absent there.
    EXPECT_EQ(QSettings().value("Simplify/m_pwResolution").toInt(), 7);
    EXPECT_TRUE(QSettings().value("Simplify/m_pwCrossPieces").toBool());

    const std::string strSummary = pDialog->MakeSummaryText();
    EXPECT_EQ(strSummary.rfind("<b>RESULTS:</b><br />", 0), 0u);
    EXPECT_NE(strSummary.find("generators replaced.<br />"), std::string::npos);
}

TEST_F(SimplifyDialogTest, CancelAtStepTwoLeavesFilesAndModelAsBefore)
{
    auto pDialog = MakeDialog();
    Find<QPushButton>(*pDialog, "m_pwAdd")->click();
    Find<QPushButton>(*pDialog, "m_pwAdd")->click();
    // The file records the name it was saved under before: save twice under one name.
    const fs::path check = m_root / "check.vpm";
    ASSERT_TRUE(m_document.Save(check.string(), false).Report(ZelSysApp::Instance()));
    ASSERT_TRUE(m_document.Save(check.string(), false).Report(ZelSysApp::Instance()));
    // The model's bytes, undo count and undo pushes are noted before OK, to show afterwards that
    // the cancelled run left no trace in any of them.
    const std::string strBefore = ReadFile(check);
    const size_t nUndo = m_document.GetUndoCount();
    const size_t nPushes = m_app.UndoPushes().size();
    // Set after the two saves, as their progress steps would otherwise be counted. The first step
    // goes through and the second reports the cancel.
    m_app.m_nCancelAt = 2;

    pDialog->SlotOK();
    EXPECT_EQ(pDialog->result(), 0);
    EXPECT_EQ(m_app.m_nOpen, 0);
    EXPECT_FALSE(m_renderer.m_bBusy);
    // The folder is empty again even though the run had passed its first step.
    EXPECT_TRUE(FilesBelow(fs::u8path(pDialog->GetOutputFolder())).empty());
    // Switched off first, or the save that follows could be cancelled as well.
    m_app.m_nCancelAt = -1;
    ASSERT_TRUE(m_document.Save(check.string(), false).Report(ZelSysApp::Instance()));
    // Compared inside EXPECT_TRUE, so that a difference does not print two whole binary files.
    EXPECT_TRUE(ReadFile(check) == strBefore);
    EXPECT_EQ(m_document.GetUndoCount(), nUndo);
    EXPECT_EQ(m_app.UndoPushes().size(), nPushes);
    EXPECT_FALSE(QSettings().contains("Simplify/m_pwResolution"));
}

TEST_F(SimplifyDialogTest, EachOkFailureGivesItsBoxAndWritesNothing)
{
    struct Case
    {
        const char* pName;
        // Run after the dialog is open and has its second shot, right before OK, so each case
        // spoils one thing in a dialog that would otherwise succeed.
        std::function<void(CSimplifyDialog&)> fnPrepare;
        // Only the beginning of the message, because the rest can hold a path that changes from
        // run to run.
        const char* pMessage;
    };
    const Case kCases[] = {
        {"bad entry text", [](CSimplifyDialog& d) { Find<QListWidget>(d, "m_pwList")->item(0)->setText("../x"); },
         "Warning: Could not create directory '"},
        {"dot entry text", [](CSimplifyDialog& d) { Find<QListWidget>(d, "m_pwList")->item(0)->setText(".."); },
         "Warning: Could not create directory '"},
        {"resolution out of range",
         [](CSimplifyDialog& d) { Find<QComboBox>(d, "m_pwResolution")->setCurrentIndex(-1); },
         "Warning: The resolution setting (index -1) is out of range."},
        {"template missing",
         [this](CSimplifyDialog&) { fs::remove(m_root / "app_data" / SimplifiedTemplateWriter::kFrondMeshesFolded); },
         "Warning: The template '"},
        {"render fails", [this](CSimplifyDialog&) { m_renderer.m_nFailAt = 5; },
         "Warning: Could not render the shot 'shot_2'."},
        // A file where the output folder was: no shot folder can be made (a
        // read-only folder would not stop a test run as root).
        {"output folder unusable",
         [](CSimplifyDialog& d) {
             const fs::path out = fs::u8path(d.GetOutputFolder());
             fs::remove_all(out);
             // A plain file now has the folder's name, so making a shot folder inside it must fail
             // for every user.
             std::ofstream(out) << "x";
         },
         "Warning: Could not create directory '"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pName);
        m_vMessages.clear();
        // Both are reset for each case: the fake compares m_nFailAt with the length of m_vRenders,
        // so renders from earlier cases would make it fail too soon.
        m_renderer.m_nFailAt = -1;
        m_renderer.m_vRenders.clear();
        auto pDialog = MakeDialog();
        Find<QPushButton>(*pDialog, "m_pwAdd")->click();
        const size_t nMaterials = Model().GetAssets().GetMaterials().size();
        const size_t nGenerators = Model().GetGenerators().size();
        c.fnPrepare(*pDialog);
        pDialog->SlotOK();
        const fs::path out = fs::u8path(pDialog->GetOutputFolder());
        // Only the last case leaves a file here. It is swapped for an empty folder, so that the
        // emptiness check below has a folder to look into.
        if (fs::is_regular_file(out))
        {
            fs::remove(out);
            fs::create_directories(out);
        }
        // Exactly one box: a failure is reported once, and the run stops there instead of going on
        // to the next shot.
        ASSERT_EQ(m_vMessages.size(), 1u);
        EXPECT_EQ(m_vMessages[0].rfind(c.pMessage, 0), 0u) << m_vMessages[0];
        EXPECT_EQ(pDialog->result(), 0);
        EXPECT_TRUE(FilesBelow(fs::u8path(pDialog->GetOutputFolder())).empty());
        EXPECT_EQ(Model().GetAssets().GetMaterials().size(), nMaterials);
        EXPECT_EQ(Model().GetGenerators().size(), nGenerators);
        EXPECT_EQ(m_app.m_nOpen, 0);
        EXPECT_FALSE(m_renderer.m_bBusy);
        // Put back what the case took away.
        std::string strError;
        // Writes all the templates again, which brings back the one that the missing template case
        // deleted.
        ASSERT_TRUE(SimplifiedTemplateWriter::WriteAll((m_root / "app_data").string(), strError));
    }
    EXPECT_FALSE(QSettings().contains("Simplify/m_pwResolution"));

    // A Resolution index from the settings that names no size is refused by name.
    QSettings().setValue("Simplify/m_pwResolution", 12);
    m_vMessages.clear();
    auto pDialog = MakeDialog();
    pDialog->SlotOK();
    EXPECT_EQ(m_vMessages, std::vector<std::string>{"Warning: The resolution setting (index 12) is out of range."});
    EXPECT_TRUE(FilesBelow(fs::u8path(pDialog->GetOutputFolder())).empty());
}

TEST_F(SimplifyDialogTest, CancelRestoresHiddenStatesAndWritesNoKey)
{
    // Sets a known state first, so that the check after Cancel shows a restored value and not a
    // chance default.
    Model().GetTreeGenerator()->SetHidden(false);
    auto pDialog = MakeDialog();
    // The source's ancestors are hidden while the dialog is open.
    EXPECT_TRUE(Model().GetTreeGenerator()->IsHiddenSelf());
    // Changed and then cancelled: the new index must not reach the settings.
    Find<QComboBox>(*pDialog, "m_pwResolution")->setCurrentIndex(6);
    pDialog->SlotCancel();
    EXPECT_FALSE(Model().GetTreeGenerator()->IsHiddenSelf());
    EXPECT_FALSE(QSettings().contains("Simplify/m_pwResolution"));

    // Keys present at opening are read.
    QSettings().setValue("Simplify/m_pwResolution", 5);
    QSettings().setValue("Simplify/m_pwFoldMeshes", false);
    auto pSecond = MakeDialog();
    EXPECT_EQ(Find<QComboBox>(*pSecond, "m_pwResolution")->currentIndex(), 5);
    EXPECT_FALSE(Find<QCheckBox>(*pSecond, "m_pwFoldMeshes")->isChecked());
}

TEST_F(SimplifyDialogTest, DecliningTheEditLossOrAnEmptyTemplateKeepsTheSourceLinked)
{
    // The names of the generators directly below the Tree, in graph order; "Twigs" alone means the
    // source is still linked and nothing was added beside it.
    auto linkedBelowTree = [this]() {
        std::vector<CGenerator*> children;
        Model().GetGraph().GetChildGenerators(Model().GetTreeGenerator(), children);
        std::vector<std::string> names;
        for (CGenerator* pChild : children)
            names.emplace_back(pChild->GetName());
        return names;
    };
    // Declining: no template is loaded, the graph stays.
    m_pSource->GetNodes()[0]->Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
    m_app.m_bConfirm = false;
    {
        auto pDialog = MakeDialog();
        const size_t nGenerators = Model().GetGenerators().size();
        pDialog->SlotOK();
        EXPECT_EQ(m_app.m_vConfirmations.size(), 1u);
        EXPECT_EQ(linkedBelowTree(), std::vector<std::string>{"Twigs"});
        // The generator count shows more than the links do: it would also reveal a new generator
        // that is not linked below the Tree.
        EXPECT_EQ(Model().GetGenerators().size(), nGenerators);
    }
    // A template that adds no generator: the error box, the source linked again.
    m_app.m_bConfirm = true;
    {
        CTreeDocument empty;
        // Nothing is selected in the new document, so the templates saved from it hold no
        // generator. They replace the three files under their own names.
        empty.GetTreeModel().GetEditTools().SelectAll(false);
        for (const char* pFile : {SimplifiedTemplateWriter::kFronds, SimplifiedTemplateWriter::kFrondMeshes,
                                  SimplifiedTemplateWriter::kFrondMeshesFolded})
            empty.SaveAsTemplate((m_root / "app_data" / pFile).string()).Report(ZelSysApp::Instance());
    }
    m_vMessages.clear();
    auto pDialog = MakeDialog();
    pDialog->SlotOK();
    // The dialog still closes as accepted here, so a caller cannot learn of this failure from the
    // result; only the box tells.
    EXPECT_EQ(pDialog->result(), 1);
    EXPECT_EQ(m_vMessages, std::vector<std::string>{"Error: Unable to locate or create new 'Simplified' generator."});
    EXPECT_EQ(linkedBelowTree(), std::vector<std::string>{"Twigs"});
}

TEST_F(SimplifyDialogTest, ShotsKeepTheirCutoutControlsAndRemovedOnesAreNotRendered)
{
    auto pDialog = MakeDialog();
    Find<QPushButton>(*pDialog, "m_pwAdd")->click();
    Find<QPushButton>(*pDialog, "m_pwAdd")->click();
    auto* pList = Find<QListWidget>(*pDialog, "m_pwList");
    auto* pType = Find<QComboBox>(*pDialog, "m_pwType");
    auto* pGroup = Find<QGroupBox>(*pDialog, "m_pwGenerateMeshes");
    // Shot 2 becomes a grid without a mesh; shot 1 keeps the adaptive mesh.
    pList->setCurrentRow(1);
    // Made while shot 2 is selected, so the two changes belong to its record. Moving to another
    // row must show that shot's own values, and coming back must show these again.
    pType->setCurrentIndex(1);
    pGroup->setChecked(false);
    pList->setCurrentRow(0);
    EXPECT_EQ(pType->currentIndex(), 0);
    EXPECT_TRUE(pGroup->isChecked());
    pList->setCurrentRow(1);
    EXPECT_EQ(pType->currentIndex(), 1);
    EXPECT_FALSE(pGroup->isChecked());
    // The record stores the index of the type box: 1 for the second entry, 0 for the untouched
    // first shot.
    EXPECT_EQ(pDialog->GetShotRecords()[1].m_settings.m_eAlgorithm, 1u);
    EXPECT_EQ(pDialog->GetShotRecords()[0].m_settings.m_eAlgorithm, 0u);

    // The third shot removed: two shots rendered, four channels each.
    pList->setCurrentRow(2);
    Find<QPushButton>(*pDialog, "m_pwRemove")->click();
    ASSERT_EQ(pList->count(), 2);
    const size_t nMeshes = Model().GetAssets().GetMeshes().size();
    pDialog->SlotOK();
    EXPECT_EQ(m_renderer.m_vRenders.size(), 8u);
    // Two shot folders with three files each make 8 entries. That this equals the number of
    // renders is chance: two shots of four channels.
    EXPECT_EQ(FilesBelow(fs::u8path(pDialog->GetOutputFolder())).size(), 8u);
    // Only the shot with the Cutout Mesh group on made a mesh.
    EXPECT_EQ(Model().GetAssets().GetMeshes().size(), nMeshes + 1);
}

TEST_F(SimplifyDialogTest, EachOkMakesOneColourSetNumberedOnFromTheLast)
{
    auto numberOfLastSet = [this]() {
        // The set is named "Simplify " and a number; cutting off the prefix leaves the number for
        // stoi, which throws if there is none.
        const std::string& strName = Model().GetAssets().GetColorSets().back().Name;
        return std::stoi(strName.substr(std::string("Simplify ").size()));
    };
    // The dialog lives only for this statement, so it is gone before the second one is made.
    MakeDialog()->SlotOK();
    const int nFirst = numberOfLastSet();
    const size_t nSets = Model().GetAssets().GetColorSets().size();
    // A second generator of the same tree, simplified next.
    CGenerator* pOther = CreateGenerator(&Model(), Model().GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    CreateLink(&Model(), Model().GetTreeGenerator(), pOther);
    CNode* pNode = pOther->CreateNode();
    pNode->m_pGenerator = pOther;
    pOther->AddNode(pNode);
    Model().GetRootNode()->AddChild(pNode, true);
    CSimplifyDialog(*pOther, m_document, &m_renderer, nullptr, m_hooks).SlotOK();
    EXPECT_EQ(Model().GetAssets().GetColorSets().size(), nSets + 1);
    // The number goes on from the set the first run made, so the two runs can be told apart by
    // name.
    EXPECT_EQ(numberOfLastSet(), nFirst + 1);
}

TEST_F(SimplifyDialogTest, ToolFactoryMakesTheDialogForTheActiveDocument)
{
    // The factory's second function holds a reference to this renderer, so it is declared first
    // and outlives the tool made from it.
    FakeShotRenderer renderer;
    GeneratorSimplifier::Factory factory = SimplifyTool::MakeFactory(
        [this]() { return &m_document; }, [&renderer]() { return SimplifyTool::ShotView{&renderer, nullptr}; });
    std::unique_ptr<GeneratorSimplifier> pTool = factory(*m_pSource);
    ASSERT_NE(pTool, nullptr);
    EXPECT_TRUE(pTool->IsValid());
    // The factory only makes the dialog; showing it is left to the caller.
    EXPECT_FALSE(pTool->IsVisible());
    pTool->RestoreHiddenStates();
    // Without an active document the factory gives null instead of a tool, so callers have to
    // check the result.
    EXPECT_EQ(SimplifyTool::MakeFactory([]() { return nullptr; }, nullptr)(*m_pSource), nullptr);
}
} // namespace

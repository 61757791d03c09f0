/*
 * Drives the displacement, mask and material dock panes of a real MainWindow and checks what they
 * show once a model is opened, an asset is selected or File New runs. The panes come from
 * GetAssetPanes and their inner widgets are found by Qt object name, so a renamed widget turns up
 * as a null pointer. Models are built in a CTreeDocument, saved to a temporary folder and read
 * back through OpenFile. A RecordingMessageService stands in for boxes and file dialogs, which
 * lets the tests read what was asked.
 */
#include "shell/ui/MainWindow.h"

#include "RecordingMessageService.h"
#include "TempSettingsStore.h"
#include "TestDataFiles.h"
#include "WidgetsApplication.h"

#include "ZelImage.h"
#include "assetpanes/ui/CAssetAddRemoveDialog.h"
#include "document/TreeDocument.h"
#include "model/TreeModel.h"
#include "shell/ui/CMainWindowAssetPanes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The main window drives the built asset panes: bound to the model it opens,
// and showing an asset by id or by position.
TEST(MainWindowAssetPanesTest, OpenedModelIsBoundAndShowAssetSelects)
{
    // Widgets need a QApplication, so this comes before the window. The store is declared ahead of
    // the window and therefore outlives it.
    EnsureWidgetsApplication();
    TempSettingsStore store;
    ASSERT_TRUE(store.IsValid());
    MainWindow window(true);
    window.SetMessageService(std::make_unique<RecordingMessageService>());
    QDockWidget* pPane = window.GetAssetPanes().GetDisplacementPane();
    ASSERT_NE(pPane, nullptr);
    EXPECT_EQ(pPane->objectName(), "AssetDisplacementPane");
    auto* pCombo = pPane->findChild<QComboBox*>("m_pwNameCombo");
    ASSERT_NE(pCombo, nullptr);
    EXPECT_EQ(pCombo->currentText(), "No displacements");

    QTemporaryDir folder;
    const QString strModel = folder.filePath("maps.vpm");
    {
        // The document ends with this block, so the names can reach the pane only through the
        // saved file.
        CTreeDocument document;
        for (const char* pName : {"Bark", "Moss", "Rough"})
            document.GetTreeModel().GetAssets().AddDisplacement(pName, -1);
        ASSERT_TRUE(document.Save(strModel.toStdString(), false));
    }
    ASSERT_TRUE(window.OpenFile(strModel));
    ASSERT_EQ(pCombo->count(), 3);
    // The displacements were added with -1, so their IDs are read back from the loaded model
    // instead of being assumed.
    std::vector<int> loaded;
    for (const SRoughnessAsset& record : window.GetActiveTreeWindow()->GetTreeModel().GetAssets().GetDisplacements())
        loaded.push_back(record.ID);

    // With false as the last argument the second one is an asset ID; loaded[2] is the third
    // record's.
    window.ShowAsset(4, loaded[2], false);
    EXPECT_EQ(pCombo->currentText(), "Rough");
    // An id no displacement carries changes nothing.
    window.ShowAsset(4, 1 + loaded[0] + loaded[1] + loaded[2], false);
    // One more than the sum exceeds each ID as long as none is negative: IDs 0, 1 and 2 would give
    // 4.
    EXPECT_EQ(pCombo->currentText(), "Rough");
    // With true the second argument is a position counted from 0, so 1 picks Moss out of Bark,
    // Moss, Rough.
    window.ShowAsset(4, 1, true);
    EXPECT_EQ(pCombo->currentText(), "Moss");
}

// The main window with a recording message service and a folder for models.
class MainWindowAssetPanesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWidgetsApplication();
        ASSERT_TRUE(m_store.IsValid());
        m_pWindow = std::make_unique<MainWindow>(true);
        auto pService = std::make_unique<RecordingMessageService>();
        // The raw pointer is taken before the move, which leaves pService null.
        m_pService = pService.get();
        m_pWindow->SetMessageService(std::move(pService));
    }
    // The service was moved into the window, so m_pService must not be used after this.
    void TearDown() override { m_pWindow.reset(); }

    // Saves a model whose library holds the displacements and one Image mask
    // (Type 2) per file name given, then opens it in the window.
    void OpenModel(const char* pFile, const std::vector<std::string>& displacements,
                   const std::string& strMaskFile = std::string())
    {
        const QString strModel = m_folder.filePath(QString::fromLatin1(pFile));
        {
            CTreeDocument document;
            CAssets& assets = document.GetTreeModel().GetAssets();
            for (const std::string& strName : displacements)
            {
                const unsigned nIndex = assets.AddDisplacement(strName, -1);
                // Only the path is stored in the asset; the fixture writes no image to disk.
                assets.GetDisplacementAt(nIndex)->FileName = Path("maps/" + strName + ".tga");
            }
            if (!strMaskFile.empty())
            {
                const unsigned nIndex = assets.AddMask("Oak", -1);
                assets.GetMaskAt(nIndex)->Type = 2;
                assets.GetMaskAt(nIndex)->FileName = strMaskFile;
            }
            ASSERT_TRUE(document.Save(strModel.toStdString(), false));
        }
        // A fatal assertion leaves only this helper, so a calling test goes on after a failed
        // open.
        ASSERT_TRUE(m_pWindow->OpenFile(strModel));
    }
    std::string Path(const std::string& strName) const
    {
        return m_folder.filePath(QString::fromStdString(strName)).toStdString();
    }
    // Reads the active window's library, so the result follows whichever model was opened last.
    std::vector<std::string> DisplacementNames() const
    {
        std::vector<std::string> names;
        for (const SRoughnessAsset& record : m_pWindow->GetActiveTreeWindow()->GetTreeModel().GetAssets().GetDisplacements())
            names.push_back(record.Name);
        return names;
    }

    // The store and the folder are declared before the window so that they are destroyed after it.
    TempSettingsStore m_store;
    QTemporaryDir m_folder;
    std::unique_ptr<MainWindow> m_pWindow;
    RecordingMessageService* m_pService = nullptr;
};

// The displacement and mask panes' "..." opens in the folder of the shown
// file (not the one remembered for the filter), offering only the images
// these maps are read from: no DDS.
TEST_F(MainWindowAssetPanesFixture, MapBrowseOpensInTheFilesFolderWithThePlainImageFilter)
{
    OpenModel("maps.vpm", {"Bark"}, Path("oak.png"));
    struct Case
    {
        QDockWidget* m_pPane;
        const char* m_strCaption;
        std::string m_strFile;
        std::string m_strFolder;
    };
    // The mask was saved as oak.png in the root folder and is changed to masks/oak.png below, so a
    // start in masks/ shows that the field's present file counts. The expected folders keep their
    // trailing slash.
    const Case aCases[] = {
        {m_pWindow->GetAssetPanes().GetDisplacementPane(), "Open Displacement", Path("maps/bark.tga"), Path("maps/")},
        {m_pWindow->GetAssetPanes().GetMaskPane(), "Open Mask", Path("masks/oak.png"), Path("masks/")},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_strCaption);
        ASSERT_NE(c.m_pPane, nullptr);
        auto* pBrowse = c.m_pPane->findChild<QPushButton*>("m_pwBrowse");
        auto* pField = c.m_pPane->findChild<QLineEdit*>("m_pwFilename");
        ASSERT_NE(pBrowse, nullptr);
        ASSERT_NE(pField, nullptr);
        // The file the map is read from, as typed into its field.
        pField->setText(QString::fromStdString(c.m_strFile));
        // setText does not emit editingFinished, so the signal is raised by hand, as if the user
        // had left the field.
        emit pField->editingFinished();
        ASSERT_EQ(pField->text().toStdString(), c.m_strFile);
        // Cleared so that index 0 below is the question asked by this click.
        m_pService->m_vFileQuestions.clear();
        pBrowse->click();
        ASSERT_EQ(m_pService->m_vFileQuestions.size(), 1u);
        const RecordingMessageService::SFileQuestion& asked = m_pService->m_vFileQuestions[0];
        EXPECT_EQ(asked.strCaption.toStdString(), c.m_strCaption);
        EXPECT_EQ(asked.strStart.toStdString(), c.m_strFolder);
        EXPECT_EQ(asked.strFilter.toStdString(), ZelImageFileFilter());
        EXPECT_FALSE(asked.strFilter.contains(QLatin1String("dds")));
    }
}

// A model opened while the add/remove dialog is up rebinds the pane; the
// dialog's list, filled from the first model, touches neither library.
TEST_F(MainWindowAssetPanesFixture, AddRemoveDialogAppliesOnlyToTheLibraryItWasFilledFrom)
{
    OpenModel("first.vpm", {"Bark", "Moss", "Rough"});
    QDockWidget* pPane = m_pWindow->GetAssetPanes().GetDisplacementPane();
    ASSERT_NE(pPane, nullptr);
    bool bEdited = false;
    // The click further down runs the dialog in a nested event loop and returns only when it
    // closes. This timer is queued first and fires inside that loop.
    QTimer::singleShot(0, [&]() {
        auto* pDialog = qobject_cast<CAssetAddRemoveDialog*>(QApplication::activeModalWidget());
        // A fatal assertion leaves only the lambda; bEdited then stays false and the check after
        // the click catches it.
        ASSERT_NE(pDialog, nullptr);
        OpenModel("second.vpm", {"Stone", "Sand"});
        EXPECT_EQ(DisplacementNames(), (std::vector<std::string>{"Stone", "Sand"}));
        auto* pList = pDialog->findChild<QListWidget*>("m_pwList");
        // Item 0 was Bark in the first model. A removal applied by position to the newly bound
        // library would take Stone.
        pList->item(0)->setSelected(true);
        pDialog->findChild<QAbstractButton*>("m_pwRemove")->click();
        pDialog->findChild<QAbstractButton*>("okButton")->click();
        bEdited = true;
    });
    pPane->findChild<QPushButton*>("m_pwAddRemove")->click();
    // Without this check the names below would also match if the dialog had never been edited.
    ASSERT_TRUE(bEdited);
    EXPECT_EQ(DisplacementNames(), (std::vector<std::string>{"Stone", "Sand"}));
    auto* pCombo = pPane->findChild<QComboBox*>("m_pwNameCombo");
    ASSERT_EQ(pCombo->count(), 2);
    EXPECT_EQ(pCombo->itemText(0), "Stone");
}

// File › New after a model with materials: the material pane shows nothing
// of the previous model's texture, neither its file nor its size.
TEST(MainWindowAssetPanesTest, FileNewLeavesNoTextureOfThePreviousModelInTheMaterialPane)
{
    EnsureWidgetsApplication();
    TempSettingsStore store;
    ASSERT_TRUE(store.IsValid());
    MainWindow window(true);
    window.SetMessageService(std::make_unique<RecordingMessageService>());
    QDockWidget* pPane = window.GetAssetPanes().GetMaterialPane();
    ASSERT_NE(pPane, nullptr);
    auto* pFile = pPane->findChild<QLineEdit*>("m_pwFilename");
    auto* pSize = pPane->findChild<QAbstractButton*>("m_pwDimensions");
    ASSERT_NE(pFile, nullptr);
    ASSERT_NE(pSize, nullptr);
    // The text shown before any model is opened serves as the expected value, so the test does not
    // depend on its wording.
    const QString strEmptySize = pSize->text();

    ASSERT_TRUE(window.OpenFile(QString::fromStdString(TestDataPath("../../samples/broadleaf.vpm"))));
    QCoreApplication::processEvents();
    // The pane must show a texture first, or the empty field after File New would prove nothing.
    ASSERT_TRUE(pFile->text().contains("broadleaf_bark")) << pFile->text().toStdString();

    window.actionNew->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pFile->text().isEmpty()) << pFile->text().toStdString();
    EXPECT_EQ(strEmptySize, pSize->text());
}

} // namespace

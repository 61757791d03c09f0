// The asset commands that replace or remove assets, through the real main
// window on a copy of the broadleaf sample: each is one undo step, and one
// Undo saves the model's bytes of before again.
// Before any header that pulls in gl.h.
#include <GL/glew.h>

#include "../../../treewindow/ui/gl/SampleMainWindowFixture.h"

#include "assetpanes/ui/CAssetMaterialPane.h"
#include "assetpanes/ui/CAssetMeshPane.h"
#include "assetpanes/ui/CMyLineEdit.h"
#include "assets/CAssets.h"
#include "imagetools/ExportOptionsDialog.h"
#include "imagetools/ui/CScreenshotDialog.h"
#include "model/TreeModel.h"
#include "shell/ui/CConsoleView.h"
#include "shell/ui/CMainWindowImageExports.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{
// Accepts at a small size, so that the export renders quickly.
class SmallExportDialog : public ExportOptionsDialog
{
public:
    void SetOptions(const ExportImageOptions& options) override { m_options = options; }
    ExportImageOptions GetOptions() const override
    {
        ExportImageOptions options = m_options;
        options.nWidth = 64;
        options.nHeight = 64;
        options.bAntialiasing = false;
        return options;
    }
    void Prepare(const std::string&, bool, unsigned) override {}
    bool Run() override { return true; }

    ExportImageOptions m_options;
};

class MainWindowAssetUndoTest : public SampleMainWindowFixture
{
protected:
    CTreeModel& Model() { return Window()->GetTreeModel(); }
    std::string SaveAndRead()
    {
        const ZelFileResult result = Window()->Save(SamplePath().toStdString(), false);
        EXPECT_TRUE(result.IsSuccess()) << result.GetMessage();
        std::ifstream in(SamplePath().toStdString(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    QString Output()
    {
        m_pWindow->textOutput->UpdateConsole();
        return m_pWindow->textOutput->toPlainText();
    }
    void Undo()
    {
        m_pWindow->findChild<QAction*>(QStringLiteral("actionUndo"))->trigger();
        Settle();
    }
};
} // namespace

// Export material replaces the material the Materials pane shows; the
// dialog's note names it, the export is one undo step "export material",
// and its Undo saves the sample's bytes again.
TEST_F(MainWindowAssetUndoTest, ExportMaterialIsOneUndoStepAndItsDialogNamesTheReplacedMaterial)
{
    auto* pPane = m_pWindow->findChild<CAssetMaterialPane*>();
    ASSERT_NE(pPane, nullptr);
    Settle();
    const int nShown = pPane->GetCurrentIndex();
    const SMaterialAsset* pShown = Model().GetAssets().GetMaterialAt(static_cast<size_t>(std::max(nShown, 0)));
    ASSERT_NE(pShown, nullptr);
    const std::string strShownName = pShown->Name;

    // The dialog the program runs says what becomes of that material.
    std::unique_ptr<ExportOptionsDialog> pReal = m_pWindow->GetImageExports().MakeExportDialog();
    auto* pDialog = dynamic_cast<CScreenshotDialog*>(pReal.get());
    ASSERT_NE(pDialog, nullptr);
    pDialog->Prepare("Export Material", true, 0);
    const QString strNote = pDialog->GetMaterialNote();
    EXPECT_TRUE(strNote.contains("replaces")) << strNote.toStdString();
    EXPECT_TRUE(strNote.contains(QString::fromStdString(strShownName))) << strNote.toStdString();
    EXPECT_FALSE(strNote.contains("clipboard")) << strNote.toStdString();

    const std::string strBefore = SaveAndRead();
    const size_t nUndo = Window()->GetUndoCount();
    m_pWindow->GetImageExports().SetExportDialogMaker([]() { return std::make_unique<SmallExportDialog>(); });
    m_pMessages->m_vFileAnswers.push_back(QStringList{m_folder.filePath(QStringLiteral("exported"))});
    m_pWindow->actionExport_material->trigger();
    Settle();
    ASSERT_TRUE(QFileInfo::exists(m_folder.filePath(QStringLiteral("exported.tga"))));
    EXPECT_EQ(Model().GetAssets().GetMaterialAt(static_cast<size_t>(nShown))->Name, "exported");
    EXPECT_EQ(Window()->GetUndoCount(), nUndo + 1);
    EXPECT_EQ(Window()->GetUndoName(), "export material");

    Undo();
    EXPECT_EQ(Model().GetAssets().GetMaterialAt(static_cast<size_t>(nShown))->Name, strShownName);
    EXPECT_TRUE(SaveAndRead() == strBefore) << "the undone export changed the saved model";
}

// Remove unused assets lists what it removed in the Output and is one undo
// step, whose Undo brings the records back; with nothing unused it says so
// and records nothing.
TEST_F(MainWindowAssetUndoTest, RemoveUnusedAssetsListsWhatWentAndIsOneUndoStep)
{
    CAssets& assets = Model().GetAssets();
    assets.AddMaterial("Spare bark", -1);
    assets.AddMesh("Spare twig", -1);
    assets.RebuildIdMaps();
    Settle();
    const std::string strBefore = SaveAndRead();
    const size_t nMaterials = assets.GetMaterials().size();
    const size_t nUndo = Window()->GetUndoCount();

    m_pWindow->textOutput->clear();
    m_pWindow->actionRemove_unused_assets->trigger();
    Settle();
    const QString strOutput = Output();
    EXPECT_TRUE(strOutput.contains("Material: Spare bark")) << strOutput.toStdString();
    EXPECT_TRUE(strOutput.contains("Mesh: Spare twig")) << strOutput.toStdString();
    EXPECT_LT(assets.GetMaterials().size(), nMaterials);
    EXPECT_EQ(Window()->GetUndoCount(), nUndo + 1);
    EXPECT_EQ(Window()->GetUndoName(), "remove unused assets");
    const std::string strRemoved = SaveAndRead();
    EXPECT_NE(strRemoved, strBefore);

    // Again: nothing is unused now.
    m_pWindow->textOutput->clear();
    m_pWindow->actionRemove_unused_assets->trigger();
    Settle();
    EXPECT_TRUE(Output().contains("nothing was removed")) << Output().toStdString();
    EXPECT_EQ(Window()->GetUndoCount(), nUndo + 1);
    EXPECT_FALSE(Window()->IsModified());

    Undo();
    EXPECT_EQ(Window()->GetUndoCount(), nUndo);
    EXPECT_EQ(assets.GetMaterials().size(), nMaterials);
    EXPECT_NE(nullptr, assets.GetMaterialAt(nMaterials - 1));
    EXPECT_EQ(assets.GetMaterialAt(nMaterials - 1)->Name, "Spare bark");
    EXPECT_EQ(assets.GetMeshes().back().Name, "Spare twig");
}

// A mesh imported through File > Import mesh asset and then undone: the
// Meshes pane shows nothing of it any more, neither after the Undo nor in
// another document; the import done again shows it again.
TEST_F(MainWindowAssetUndoTest, TheMeshPaneShowsNothingOfAnUndoneImport)
{
    auto* pPane = m_pWindow->findChild<CAssetMeshPane*>();
    ASSERT_NE(pPane, nullptr);
    ASSERT_TRUE(Model().GetAssets().GetMeshes().empty()) << "the sample should hold no mesh";
    const std::string strCube = m_folder.filePath(QStringLiteral("cube.obj")).toStdString();
    // Six quads on eight corners: 12 triangles.
    std::ofstream(strCube) << "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
                              "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";
    auto* pName = pPane->findChild<QComboBox*>(QStringLiteral("m_pwNameCombo"));
    CMyLineEdit* pFile = pPane->GetFilenameField(0);
    auto* pVertices = pPane->findChild<QLabel*>(QStringLiteral("m_pwVertices"));
    auto* pTriangles = pPane->findChild<QLabel*>(QStringLiteral("m_pwTriangles"));
    ASSERT_TRUE(pName != nullptr && pFile != nullptr && pVertices != nullptr && pTriangles != nullptr);
    const auto import = [&]() {
        m_pMessages->m_vFileAnswers.push_back(QStringList{QString::fromStdString(strCube)});
        // The wizard that follows a one-file import is declined.
        QTimer::singleShot(0, []() {
            if (QWidget* pModal = QApplication::activeModalWidget())
                pModal->close();
        });
        m_pWindow->actionImport_mesh_asset->trigger();
        Settle();
        ASSERT_EQ(Model().GetAssets().GetMeshes().size(), 1u);
        EXPECT_EQ(pName->currentText(), "cube");
        EXPECT_EQ(pFile->text().toStdString(), strCube);
        EXPECT_EQ(pVertices->text(), "8");
        EXPECT_EQ(pTriangles->text(), "12");
    };
    const auto expectEmpty = [&]() {
        EXPECT_EQ(pName->currentText(), "No meshes");
        EXPECT_EQ(pFile->text(), "");
        EXPECT_EQ(pVertices->text(), "0");
        EXPECT_EQ(pTriangles->text(), "0");
    };
    import();
    EXPECT_EQ(Window()->GetUndoName(), "add mesh");
    {
        SCOPED_TRACE("after the undo");
        Undo();
        EXPECT_TRUE(Model().GetAssets().GetMeshes().empty());
        expectEmpty();
    }
    {
        SCOPED_TRACE("in another document");
        import();
        m_pWindow->actionNew->trigger();
        Settle();
        ASSERT_NE(Window(), nullptr);
        ASSERT_TRUE(Window()->GetTreeModel().GetAssets().GetMeshes().empty());
        expectEmpty();
    }
}

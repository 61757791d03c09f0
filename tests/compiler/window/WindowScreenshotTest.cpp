// The whole window with the sample settings file opened through File Open,
// a tree selected: the settings bar, the property bar showing the tree and
// the atlas pane after its paint-time compile, against a stored picture.

#include "WindowFixture.h"

#include "ScreenshotBaseline.h"
#include "TestDataFiles.h"
#include "atlas_view/CAtlasPane.h"
#include "atlas_view/gl/CAtlasView.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings_bar/CSettingsBar.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QTreeView>

namespace
{
TEST_F(CompilerWindowTest, TheWindowWithTheSampleSettingsMatchesItsPicture)
{
    // The atlas pane's picture moves with the length of the samples' folder
    // path: the window opens a copy in a folder whose path has the length of
    // the one the picture was taken with, wherever the checkout lies.
    const QDir source(QDir::cleanPath(QString::fromStdString(TestDataPath("../../samples"))));
    ASSERT_TRUE(source.exists("samples.vqs")) << source.path().toStdString();
    QTemporaryDir folder("/tmp/vdxwin-XXXXXX");
    ASSERT_TRUE(folder.isValid());
    const int kBaselineFolderLength = 18;
    ASSERT_EQ(folder.path().size(), kBaselineFolderLength);
    for (const QString& strName : source.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(strName), folder.filePath(strName))) << strName.toStdString();
    const QString strSamples = folder.filePath("samples.vqs");
    ShowWindow();
    m_pWindow->resize(1280, 1024);
    m_pChooser->m_vAnswers = {strSamples};
    Form().actionOpen->trigger();
    CSettingsDocument& document = m_pWindow->GetDocument();
    ASSERT_EQ(document.GetPath(), strSamples.toStdString());
    ASSERT_EQ(document.GetAtlases().size(), 1u);
    ASSERT_EQ(document.GetAtlases()[0]->GetTrees().size(), 2u);

    QTreeView* pView = Form().dockSettings->GetView();
    const QModelIndex tree = document.index(0, 0, document.IndexOfAtlas(document.GetAtlases()[0]));
    pView->selectionModel()->select(tree, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    RunIdle();
    Form().m_pwView->GetView()->SetLayer(0);
    // The paint compiles the atlas; a second paint shows it settled.
    Form().m_pwView->GetView()->grabFramebuffer();
    RunIdle();
    // The property bar's scrolling and the style's fades come to rest: on a
    // loaded machine a fade can outlast a fixed wait, so the window is
    // grabbed until two grabs a moment apart agree.
    QTest::qWait(600);
    QImage settled = m_pWindow->grab().toImage();
    for (int i = 0; i < 25; ++i)
    {
        QTest::qWait(200);
        QImage next = m_pWindow->grab().toImage();
        if (next == settled)
            break;
        settled = std::move(next);
    }
    // The tree's file field shows the checkout's own folder, whose length
    // moves the scrolled text on every clone: it shows the name alone.
    for (QLineEdit* pEdit : m_pWindow->findChildren<QLineEdit*>())
        if (pEdit->text().endsWith("broadleaf.vpm"))
        {
            pEdit->setText("broadleaf.vpm");
            pEdit->setCursorPosition(0);
        }
    const QImage image = m_pWindow->grab().toImage();
    // One pixel of the billboard thumbnail in the atlas strip (worst
    // channel difference 14) differs when the whole suite runs side by side
    // in a fresh checkout, and matches when this test runs alone: a few
    // pixels may differ.
    const int kVaryingThumbnailPixels = 4;
    ExpectMatchesBaseline(image, "compiler", "window_settings_bar", kVaryingThumbnailPixels);

    // A texture picked in the atlas view takes the place of the rows.
    const CSettingsAtlas::TextureMap& textures = document.GetAtlases()[0]->GetTextureMap();
    ASSERT_FALSE(textures.empty());
    CSettingsAtlasTexture* pTexture = textures.begin()->second;
    pTexture->SetSelected(true);
    m_pWindow->RequestRecompute();
    RunIdle();
    EXPECT_TRUE(pView->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(m_pWindow->GetSelectedObjects(), (std::vector<ZelPropertyContainer*>{pTexture}));
}
} // namespace

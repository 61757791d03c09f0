#include "shell/ui/MainWindow.h"

#include "RecordingMessageService.h"
#include "TempSettingsStore.h"
#include "TestDataFiles.h"
#include "WidgetsApplication.h"

#include "document/TreeDocument.h"
#include "model/TreeModel.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QDockWidget>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace
{

// The main window drives the built asset panes: bound to the model it opens,
// and showing an asset by id or by position.
TEST(MainWindowAssetPanesTest, OpenedModelIsBoundAndShowAssetSelects)
{
    EnsureWidgetsApplication();
    TempSettingsStore store;
    ASSERT_TRUE(store.IsValid());
    MainWindow window(true);
    window.SetMessageService(std::make_unique<RecordingMessageService>());
    QDockWidget* pPane = window.GetDisplacementPane();
    ASSERT_NE(pPane, nullptr);
    EXPECT_EQ(pPane->objectName(), "AssetDisplacementPane");
    auto* pCombo = pPane->findChild<QComboBox*>("m_pwNameCombo");
    ASSERT_NE(pCombo, nullptr);
    EXPECT_EQ(pCombo->currentText(), "No displacements");

    QTemporaryDir folder;
    const QString strModel = folder.filePath("maps.vpm");
    {
        CTreeDocument document;
        for (const char* pName : {"Bark", "Moss", "Rough"})
            document.GetTreeModel().GetAssets().AddDisplacement(pName, -1);
        ASSERT_TRUE(document.Save(strModel.toStdString(), false));
    }
    ASSERT_TRUE(window.OpenFile(strModel));
    ASSERT_EQ(pCombo->count(), 3);
    std::vector<int> loaded;
    for (const SRoughnessAsset& record : window.GetActiveTreeWindow()->GetTreeModel().GetAssets().GetDisplacements())
        loaded.push_back(record.ID);

    window.ShowAsset(4, loaded[2], false);
    EXPECT_EQ(pCombo->currentText(), "Rough");
    // An id no displacement carries changes nothing.
    window.ShowAsset(4, 1 + loaded[0] + loaded[1] + loaded[2], false);
    EXPECT_EQ(pCombo->currentText(), "Rough");
    window.ShowAsset(4, 1, true);
    EXPECT_EQ(pCombo->currentText(), "Moss");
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
    QDockWidget* pPane = window.GetMaterialPane();
    ASSERT_NE(pPane, nullptr);
    auto* pFile = pPane->findChild<QLineEdit*>("m_pwFilename");
    auto* pSize = pPane->findChild<QAbstractButton*>("m_pwDimensions");
    ASSERT_NE(pFile, nullptr);
    ASSERT_NE(pSize, nullptr);
    const QString strEmptySize = pSize->text();

    ASSERT_TRUE(window.OpenFile(QString::fromStdString(TestDataPath("../../samples/broadleaf.vpm"))));
    QCoreApplication::processEvents();
    ASSERT_TRUE(pFile->text().contains("broadleaf_bark")) << pFile->text().toStdString();

    window.actionNew->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pFile->text().isEmpty()) << pFile->text().toStdString();
    EXPECT_EQ(strEmptySize, pSize->text());
}

} // namespace

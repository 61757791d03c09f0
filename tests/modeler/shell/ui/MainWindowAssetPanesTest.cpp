#include "shell/ui/MainWindow.h"

#include "RecordingMessageService.h"
#include "TempSettingsStore.h"
#include "WidgetsApplication.h"

#include "document/TreeDocument.h"
#include "model/TreeModel.h"

#include <gtest/gtest.h>

#include <QComboBox>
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

} // namespace

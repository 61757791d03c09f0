// The effect-LOD and wind-LOD editors as a user reaches them in the window
// on the sample settings: a tree's two LOD buttons in the Properties dock
// and the Settings dock's two actions.

#include "SampleWindowFixture.h"

#include "CPropertyBar.h"
#include "CScrollableToolbox.h"
#include "dialogs/CShaderLodDialog.h"
#include "dialogs/CWindLodDialog.h"
#include "tree/SCompilerMaterial.h"

#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>

#include <set>

namespace
{
class LodEditorsTest : public SampleWindowTest
{
protected:
    // The property bar's button with that text, scrolled into view.
    QPushButton* PropertyButton(const QString& strText)
    {
        CScrollableToolbox* pToolbox = Form().dockPropertyBar->GetToolbox();
        QScrollBar* pScroll = pToolbox->verticalScrollBar();
        for (int nValue = pScroll->minimum(); nValue <= pScroll->maximum(); nValue += 20)
        {
            pScroll->setValue(nValue);
            QTest::qWait(10);
            for (QPushButton* pButton : pToolbox->viewport()->findChildren<QPushButton*>())
                if (pButton->isVisible() && pButton->text() == strText)
                    return pButton;
        }
        return nullptr;
    }
    void ClickToolBarAction(QAction* pAction)
    {
        QWidget* pButton = Form().dockSettings->GetToolBar()->widgetForAction(pAction);
        ASSERT_NE(pButton, nullptr);
        QTest::mouseClick(pButton, Qt::LeftButton);
    }
    static std::set<int32_t> WindLevels(const CSettingsTree* pTree)
    {
        std::set<int32_t> levels;
        for (const SCompilerMaterial& material : pTree->GetRecord().m_vMaterials)
            for (const SEffectLod& lod : material.m_vEffectLods)
                levels.insert(lod.m_nWindLod);
        return levels;
    }
    // The dialog each run showed, by its kind.
    std::vector<std::string> m_vDialogs;
    void RecordDialogs(const std::function<void(QDialog&)>& answer)
    {
        m_pMessages->m_onDialog = [this, answer](QDialog& dialog) {
            m_vDialogs.push_back(qobject_cast<CShaderLodDialog*>(&dialog) != nullptr ? "effect"
                                 : qobject_cast<CWindLodDialog*>(&dialog) != nullptr ? "wind"
                                                                                     : "other");
            if (answer)
                answer(dialog);
        };
    }
};

TEST_F(LodEditorsTest, TheSettingsBarActionsFollowWhetherAnyTreeExists)
{
    CSettingsBar& bar = *Form().dockSettings;
    for (QAction* pAction : {bar.GetEffectLodAction(), bar.GetWindLodAction()})
        EXPECT_TRUE(pAction->isEnabled());
    // Removing both trees (as the user does) leaves nothing to edit.
    for (size_t i = 0; i < 2; ++i)
    {
        SelectRow(TreeRow(0));
        ClickToolBarAction(bar.GetRemoveTreeAction());
    }
    ASSERT_TRUE(Trees().empty());
    for (QAction* pAction : {bar.GetEffectLodAction(), bar.GetWindLodAction()})
        EXPECT_FALSE(pAction->isEnabled());
    // Undo brings them back, and the actions with them.
    Form().actionUndo->trigger();
    RunIdle();
    ASSERT_FALSE(Trees().empty());
    for (QAction* pAction : {bar.GetEffectLodAction(), bar.GetWindLodAction()})
        EXPECT_TRUE(pAction->isEnabled());
}

// A tree whose model is missing has no LOD: the editors are on only while a
// tree they would edit has LODs, whether the trees came by an edit, an undo,
// a redo or an open, and they open no empty dialog.
TEST_F(LodEditorsTest, TheSettingsBarActionsFollowWhetherATreeToEditHasLods)
{
    CSettingsBar& bar = *Form().dockSettings;
    auto expectActions = [&bar](bool bEnabled, const char* pWhen) {
        for (QAction* pAction : {bar.GetEffectLodAction(), bar.GetWindLodAction()})
            EXPECT_EQ(pAction->isEnabled(), bEnabled) << pWhen << ": " << pAction->toolTip().toStdString();
    };
    // The user adds the tree; it is selected alone.
    SelectRow(TreeRow(0));
    m_pChooser->m_vAnswers = {QStringLiteral("/missing/palm.vpm")};
    ClickToolBarAction(bar.GetAddTreesAction());
    RunIdle();
    ASSERT_EQ(Trees().size(), 3u);
    ASSERT_TRUE(Trees().back()->GetRecord().m_vLods.empty());
    ASSERT_EQ(m_pWindow->GetSelectedObjects(), (std::vector<ZelPropertyContainer*>{Trees().back()}));
    expectActions(false, "the tree without LODs selected");

    // Neither its own buttons (when shown) nor the commands open a dialog or
    // record a step.
    RecordDialogs(nullptr);
    m_pMessages->m_nDialogResult = QDialog::Accepted;
    const size_t nUndo = m_pWindow->GetUndo().GetUndoRecords().size();
    for (const char* pText : {"Effect LOD...", "Wind LOD..."})
        if (QPushButton* pButton = PropertyButton(QString::fromLatin1(pText)))
        {
            QTest::mouseClick(pButton, Qt::LeftButton);
            RunIdle();
        }
    m_pWindow->EditEffectLod();
    m_pWindow->EditWindLod();
    EXPECT_TRUE(m_vDialogs.empty());
    EXPECT_EQ(m_pWindow->GetUndo().GetUndoRecords().size(), nUndo);

    SelectRow(TreeRow(0));
    expectActions(true, "a sample tree selected");

    // The sample trees removed, the one left has no LODs; undo brings them back
    // (their models load after the undo), redo takes them again.
    for (size_t i = 0; i < 2; ++i)
    {
        SelectRow(TreeRow(0));
        ClickToolBarAction(bar.GetRemoveTreeAction());
        RunIdle();
    }
    ASSERT_EQ(Trees().size(), 1u);
    expectActions(false, "only the tree without LODs left");
    Form().actionUndo->trigger();
    RunIdle();
    ASSERT_EQ(Trees().size(), 2u);
    expectActions(true, "undo");
    Form().actionRedo->trigger();
    RunIdle();
    ASSERT_EQ(Trees().size(), 1u);
    // The atlas view's paint loads the restored tree's model, as it shows it.
    ASSERT_TRUE(WaitFor([this]() { return !Trees().front()->IsModelLoadPending(); }));
    RunIdle();
    expectActions(false, "redo");

    // Opening a file: its trees' models decide.
    QFile sample(SettingsPath());
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QByteArray text = sample.readAll();
    text.replace("broadleaf.vpm", "gone1.vpm").replace("conifer.vpm", "gone2.vpm");
    const QString strGone = m_folder.filePath(QStringLiteral("gone.vqs"));
    QFile gone(strGone);
    ASSERT_TRUE(gone.open(QIODevice::WriteOnly));
    ASSERT_EQ(gone.write(text), text.size());
    gone.close();
    ASSERT_TRUE(m_pWindow->OpenSettingsFile(SettingsPath().toStdString()));
    RunIdle();
    expectActions(true, "the sample file opened");
    ASSERT_TRUE(m_pWindow->OpenSettingsFile(strGone.toStdString()));
    RunIdle();
    ASSERT_EQ(Trees().size(), 2u);
    expectActions(false, "a file whose models are missing opened");
    EXPECT_TRUE(m_vDialogs.empty());
}

TEST_F(LodEditorsTest, ATreesLodButtonsOpenTheEditorsOnThatTree)
{
    SelectRow(TreeRow(0));
    ASSERT_EQ(m_pWindow->GetSelectedObjects(), (std::vector<ZelPropertyContainer*>{Trees()[0]}));
    for (CSettingsTree* pTree : Trees())
        pTree->SetBillboardsDirty(false);
    RecordDialogs(nullptr);
    m_pMessages->m_nDialogResult = QDialog::Accepted;

    QPushButton* pEffect = PropertyButton("Effect LOD...");
    ASSERT_NE(pEffect, nullptr) << "the tree's button is not shown";
    ASSERT_TRUE(pEffect->isEnabled());
    QTest::mouseClick(pEffect, Qt::LeftButton);
    ASSERT_EQ(m_vDialogs, (std::vector<std::string>{"effect"}));
    EXPECT_TRUE(Trees()[0]->AreBillboardsDirty());
    EXPECT_FALSE(Trees()[1]->AreBillboardsDirty()) << "only the selected tree";
    ASSERT_EQ(m_pWindow->GetUndo().GetUndoRecords().size(), 1u);
    EXPECT_EQ(m_pWindow->GetUndo().GetUndoDescription(), "effect lod change");

    RunIdle();
    QPushButton* pWind = PropertyButton("Wind LOD...");
    ASSERT_NE(pWind, nullptr);
    RecordDialogs([](QDialog& dialog) {
        auto& wind = static_cast<CWindLodDialog&>(dialog);
        std::vector<int32_t> levels;
        wind.GetLevels(levels);
        std::fill(levels.begin(), levels.end(), 0);
        wind.SetLevels(levels);
    });
    const std::set<int32_t> otherBefore = WindLevels(Trees()[1]);
    QTest::mouseClick(pWind, Qt::LeftButton);
    ASSERT_EQ(m_vDialogs, (std::vector<std::string>{"effect", "wind"}));
    EXPECT_EQ(WindLevels(Trees()[0]), (std::set<int32_t>{0}));
    EXPECT_EQ(WindLevels(Trees()[1]), otherBefore);
    EXPECT_EQ(m_pWindow->GetUndo().GetUndoDescription(), "wind lod change");
}

TEST_F(LodEditorsTest, TheSettingsBarActionsEditEveryTreeWhenNoneIsSelectedInOneUndoStep)
{
    Form().dockSettings->GetView()->selectionModel()->clearSelection();
    RunIdle();
    RecordDialogs([](QDialog& dialog) {
        auto* pWind = qobject_cast<CWindLodDialog*>(&dialog);
        if (pWind == nullptr)
            return;
        std::vector<int32_t> levels;
        pWind->GetLevels(levels);
        std::fill(levels.begin(), levels.end(), 0);
        pWind->SetLevels(levels);
    });
    m_pMessages->m_nDialogResult = QDialog::Accepted;
    std::vector<std::set<int32_t>> before;
    for (const CSettingsTree* pTree : Trees())
        before.push_back(WindLevels(pTree));
    ASSERT_NE(before[0], (std::set<int32_t>{0}));

    ClickToolBarAction(Form().dockSettings->GetWindLodAction());
    ASSERT_EQ(m_vDialogs, (std::vector<std::string>{"wind"}));
    for (const CSettingsTree* pTree : Trees())
        EXPECT_EQ(WindLevels(pTree), (std::set<int32_t>{0})) << pTree->GetName();
    ASSERT_EQ(m_pWindow->GetUndo().GetUndoRecords().size(), 1u);

    // Cancel changes nothing.
    m_pMessages->m_nDialogResult = QDialog::Rejected;
    for (CSettingsTree* pTree : Trees())
        pTree->SetBillboardsDirty(false);
    ClickToolBarAction(Form().dockSettings->GetEffectLodAction());
    ASSERT_EQ(m_vDialogs, (std::vector<std::string>{"wind", "effect"}));
    for (const CSettingsTree* pTree : Trees())
        EXPECT_FALSE(pTree->AreBillboardsDirty());
    EXPECT_EQ(m_pWindow->GetUndo().GetUndoRecords().size(), 1u);

    // OK: both trees, each recorded before its change.
    m_pMessages->m_nDialogResult = QDialog::Accepted;
    RunIdle();
    ClickToolBarAction(Form().dockSettings->GetEffectLodAction());
    for (const CSettingsTree* pTree : Trees())
        EXPECT_TRUE(pTree->AreBillboardsDirty()) << pTree->GetName();
    EXPECT_EQ(m_pWindow->GetUndo().GetUndoRecords().size(), 2u);
    m_pWindow->EditUndo();
    m_pWindow->EditUndo();
    EXPECT_FALSE(m_pWindow->GetUndo().CanUndo());
}
} // namespace

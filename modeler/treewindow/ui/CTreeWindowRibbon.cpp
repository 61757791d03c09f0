// The ribbon above the view: five groups of buttons that open the window's
// popups, the five draw-flag actions the menus and digit keys share, the
// focus cursor, the collapse to icons and the refresh of checked states.
#include "treewindow/ui/CTreeWindow.h"

#include "model/TreeModel.h"
#include "treewindow/TreeWindowRibbonTable.h"
#include "treewindow/TreeWindowViewRules.h"
#include "view/ui/CDisplaySystemGroupWidget.h"

#include "ZelSysApp.h"

#include <QAction>
#include <QBitmap>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QToolBar>

#include <cstdio>

using TreeWindowRibbonTable::Button;

namespace
{
const char* const kCompressedKey = "preferences/m_bCompressedToolbar";

QString AppDirectory()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return QString::fromStdString(pApp != nullptr ? pApp->GetAppDirectory() : std::string());
}

// The cursor folder is written in two ways; its name is matched without
// regard to case.
QString CursorFile(const QString& strFile)
{
    const QDir appData(AppDirectory() + "/../app_data");
    for (const QString& strEntry : appData.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        if (strEntry.compare("cursors", Qt::CaseInsensitive) == 0)
            return appData.filePath(strEntry + "/" + strFile);
    }
    return appData.filePath("cursors/" + strFile);
}

// A missing file leaves the button with its text: one line names the file.
bool FileExists(const QString& strPath)
{
    if (QFileInfo::exists(strPath))
        return true;
    std::fprintf(stderr, "Tree window ribbon: missing file %s\n", strPath.toLocal8Bit().constData());
    return false;
}
} // namespace

QIcon CTreeWindow::RibbonIcon(const char* pFile) const
{
    const QString strPath = AppDirectory() + "/../app_data/Tree Window ToolBar/" + pFile;
    return FileExists(strPath) ? QIcon(strPath) : QIcon();
}

QPushButton* CTreeWindow::GetRibbonButton(int nButton) const
{
    if (nButton < 0 || nButton >= static_cast<int>(m_apRibbonButtons.size()))
        return nullptr;
    return m_apRibbonButtons[static_cast<size_t>(nButton)];
}

QAction* CTreeWindow::GetQuickAction(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_apQuickActions.size()))
        return nullptr;
    return m_apQuickActions[static_cast<size_t>(nIndex)];
}

void CTreeWindow::BuildToolbarRibbon(CDisplaySystemGroupWidget* pGroup)
{
    if (pGroup == nullptr || pGroup->GetRibbon() == nullptr || m_apRibbonButtons[0] != nullptr)
        return;

    // The focus cursor; without its bitmaps the arrow stays.
    const QString strImage = CursorFile("target.bmp");
    const QString strMask = CursorFile("target_mask.bmp");
    if (FileExists(strImage) && FileExists(strMask))
        m_pFocusCursor = std::make_unique<QCursor>(QBitmap(strImage), QBitmap(strMask), 9, 12);
    else
        m_pFocusCursor = std::make_unique<QCursor>(Qt::ArrowCursor);

    QWidget* pRibbon = pGroup->GetRibbon();
    std::vector<QGroupBox*> groups;
    for (const char* pTitle : TreeWindowRibbonTable::Groups())
    {
        QGroupBox* pBox = new QGroupBox(pTitle, pRibbon);
        pBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        pBox->setContentsMargins(4, 0, 4, 0);
        QHBoxLayout* pLayout = new QHBoxLayout(pBox);
        pLayout->setContentsMargins(0, 0, 0, 0);
        pLayout->setSpacing(1);
        if (QString(pTitle) == "Misc")
            pBox->setObjectName("ToolsGroup");
        groups.push_back(pBox);
    }
    for (const TreeWindowRibbonTable::ButtonRow& row : TreeWindowRibbonTable::Rows())
    {
        size_t nGroup = 0;
        while (QString(TreeWindowRibbonTable::Groups()[nGroup]) != row.m_pGroup)
            ++nGroup;
        QPushButton* pButton = new QPushButton(groups[nGroup]);
        pButton->setObjectName(row.m_eButton == TreeWindowRibbonTable::kEditMode ? "ModeButton" : "RibbonButton");
        if (row.m_eButton == TreeWindowRibbonTable::kEditMode)
            pButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        pButton->setFlat(row.m_bFlat);
        pButton->setCheckable(row.m_bCheckable);
        if (row.m_pIcon != nullptr)
            pButton->setIcon(RibbonIcon(row.m_pIcon));
        pButton->setToolTip(row.m_pTooltip);
        pButton->setProperty("windowSlot", QString::fromLatin1(row.m_pSlot));
        const QByteArray normalized = QMetaObject::normalizedSignature(row.m_pSlot);
        if (metaObject()->indexOfSlot(normalized.constData()) >= 0)
        {
            const QByteArray member = QByteArray::number(QSLOT_CODE) + normalized;
            if (row.m_eButton == TreeWindowRibbonTable::kFastEdit)
                connect(pButton, SIGNAL(toggled(bool)), this, member.constData());
            else
                connect(pButton, SIGNAL(clicked()), this, member.constData());
        }
        else
        {
            std::fprintf(stderr, "Tree window ribbon: no slot %s yet for \"%s\"\n", normalized.constData(),
                         row.m_pText);
        }
        groups[nGroup]->layout()->addWidget(pButton);
        m_apRibbonButtons[static_cast<size_t>(row.m_eButton)] = pButton;
    }
    for (QGroupBox* pBox : groups)
        pRibbon->layout()->addWidget(pBox);

    QToolBar* pToolBar = pGroup->GetToolBar();
    size_t nAction = 0;
    for (const TreeWindowViewRules::ValueEntry& entry : TreeWindowViewRules::QuickDrawFlagEntries())
    {
        QAction* pAction = pToolBar->addAction(entry.m_pText, this, &CTreeWindow::SlotToggleDrawFlag);
        pAction->setCheckable(true);
        pAction->setData(entry.m_nValue);
        pAction->setProperty("windowSlot", QString("SlotToggleDrawFlag()"));
        m_apQuickActions[nAction++] = pAction;
    }
    pToolBar->hide();

    QSettings settings;
    if (settings.contains(kCompressedKey))
        m_bCompressedToolbar =
            TreeWindowViewRules::ReadCompressedSetting(settings.value(kCompressedKey).toString().toStdString());
    ApplyToolbarCompression();
}

void CTreeWindow::ApplyToolbarCompression()
{
    QPushButton* pCompress = GetRibbonButton(TreeWindowRibbonTable::kCompress);
    if (pCompress == nullptr)
        return;
    for (const TreeWindowRibbonTable::ButtonRow& row : TreeWindowRibbonTable::Rows())
    {
        QString strText = m_bCompressedToolbar ? QString() : QString(row.m_pText);
        if (!m_bCompressedToolbar && row.m_eButton == TreeWindowRibbonTable::kEditMode)
            strText = m_cTreeModel.IsNodeEditingMode() ? TreeWindowRibbonTable::kEditModeNodes
                                                       : TreeWindowRibbonTable::kEditModeGenerators;
        if (row.m_eButton != TreeWindowRibbonTable::kCompress)
            GetRibbonButton(row.m_eButton)->setText(strText);
    }
    const char* pArrow = m_bCompressedToolbar ? TreeWindowRibbonTable::kExpandIcon : TreeWindowRibbonTable::kCollapseIcon;
    pCompress->setIcon(RibbonIcon(pArrow));
    pCompress->setProperty("iconFile", QString(pArrow));
    QSettings settings;
    settings.setValue(kCompressedKey, m_bCompressedToolbar);
}

void CTreeWindow::SlotCompress()
{
    m_bCompressedToolbar = !m_bCompressedToolbar;
    ApplyToolbarCompression();
}

void CTreeWindow::RefreshToolbarState()
{
    QPushButton* pTool = GetRibbonButton(TreeWindowRibbonTable::kTool);
    if (GetHostWidget() == nullptr || pTool == nullptr)
        return;
    m_bUpdatingToolbar = true;

    const char* pToolIcon = TreeWindowViewRules::ToolIconFile(IntOf(kTwManipulatorMode));
    pTool->setIcon(RibbonIcon(pToolIcon));
    pTool->setProperty("iconFile", QString(pToolIcon));

    const bool bNodes = m_cTreeModel.IsNodeEditingMode();
    QPushButton* pMode = GetRibbonButton(TreeWindowRibbonTable::kEditMode);
    pMode->setChecked(bNodes);
    pMode->setText(m_bCompressedToolbar ? QString()
                                        : QString(bNodes ? TreeWindowRibbonTable::kEditModeNodes
                                                         : TreeWindowRibbonTable::kEditModeGenerators));
    const char* pModeIcon = bNodes ? "node_edit_mode_icon.png" : "edit_mode_icon.png";
    pMode->setIcon(RibbonIcon(pModeIcon));
    pMode->setProperty("iconFile", QString(pModeIcon));

    {
        // The refresh shows the switch; it must not switch it again.
        QPushButton* pFastEdit = GetRibbonButton(TreeWindowRibbonTable::kFastEdit);
        const QSignalBlocker blocker(pFastEdit);
        const bool bFast = m_cTreeModel.GetCompute().GetComputeState().m_bDegradationEnabled;
        pFastEdit->setChecked(bFast);
        const char* pFastIcon = bFast ? "big_checked.png" : "big_unchecked.png";
        pFastEdit->setIcon(RibbonIcon(pFastIcon));
        pFastEdit->setProperty("iconFile", QString(pFastIcon));
    }

    const uint32_t uiFlags = m_cTreeModel.GetDrawState().GetDrawFlags();
    for (QAction* pAction : m_apQuickActions)
    {
        if (pAction != nullptr)
            pAction->setChecked(
                TreeWindowViewRules::IsDrawFlagShown(uiFlags, static_cast<uint32_t>(pAction->data().toInt())));
    }
    m_bUpdatingToolbar = false;
}

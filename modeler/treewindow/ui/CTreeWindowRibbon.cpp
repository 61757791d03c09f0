// The ribbon above the view: five groups of buttons that open the window's
// popups, the five draw-flag actions the menus and digit keys share, the
// focus cursor, the collapse to icons and the refresh of checked states.
#include "treewindow/ui/CTreeWindowRibbon.h"

#include "document/QtGuiLayer.h"
#include "model/TreeModel.h"
#include "treewindow/TreeWindowProperties.h"
#include "treewindow/TreeWindowSettings.h"
#include "treewindow/TreeWindowRibbonTable.h"
#include "treewindow/TreeWindowViewRules.h"
#include "treewindow/ui/CTreeWindowSlotRouter.h"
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
// Build reads this key and ApplyCompression writes it, both through a default-constructed
// QSettings, so the choice lives in the application's own settings store.
const char* const kCompressedKey = "preferences/m_bCompressedToolbar";

// Gives an empty string while there is no application instance. Callers step up one level from
// here, since the data folder lies beside the application directory.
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
    // The folder is listed so that the returned path carries the name as it is spelled on disk,
    // which a case-sensitive file system needs.
    for (const QString& strEntry : appData.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        if (strEntry.compare("cursors", Qt::CaseInsensitive) == 0)
            return appData.filePath(strEntry + "/" + strFile);
    }
    // With no match a path is still returned, so that the existence check in Build can name the
    // file it wanted.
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

// Keeps references only, so all four objects must outlive the ribbon. No widget exists until Build
// runs, and the getters give null until then.
CTreeWindowRibbon::CTreeWindowRibbon(CTreeModel& model, const TreeWindowSettings& settings,
                                     const CTreeWindowSlotRouter& router, const CQtGuiLayer& view)
    : m_model(model), m_settings(settings), m_router(router), m_view(view)
{
}

// Reads the disk on each call. A missing file gives a null icon and one line on stderr, and
// Refresh repeats that line each time it asks for the same file.
QIcon CTreeWindowRibbon::Icon(const char* pFile) const
{
    const QString strPath = AppDirectory() + "/../app_data/Tree Window ToolBar/" + pFile;
    return FileExists(strPath) ? QIcon(strPath) : QIcon();
}

// Takes any integer: a negative one, one past the array and a button not built yet all give null,
// so callers need a single check.
QPushButton* CTreeWindowRibbon::GetButton(int nButton) const
{
    if (nButton < 0 || nButton >= static_cast<int>(m_apButtons.size()))
        return nullptr;
    return m_apButtons[static_cast<size_t>(nButton)];
}

// The index follows the order of QuickDrawFlagEntries, in which Build fills the array.
QAction* CTreeWindowRibbon::GetQuickAction(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_apQuickActions.size()))
        return nullptr;
    return m_apQuickActions[static_cast<size_t>(nIndex)];
}

void CTreeWindowRibbon::Build(CDisplaySystemGroupWidget* pGroup)
{
    // The first button slot doubles as the mark that the ribbon is built; without this test a
    // second call would add every group and action again.
    if (pGroup == nullptr || pGroup->GetRibbon() == nullptr || m_apButtons[0] != nullptr)
        return;

    // The focus cursor; without its bitmaps the arrow stays.
    const QString strImage = CursorFile("target.bmp");
    const QString strMask = CursorFile("target_mask.bmp");
    // Both bitmaps are needed, as the mask decides which pixels of the image show. The hot spot
    // lies 9 pixels from the left and 12 from the top.
    if (FileExists(strImage) && FileExists(strMask))
        m_pFocusCursor = std::make_unique<QCursor>(QBitmap(strImage), QBitmap(strMask), 9, 12);
    else
        m_pFocusCursor = std::make_unique<QCursor>(Qt::ArrowCursor);

    QWidget* pRibbon = pGroup->GetRibbon();
    std::vector<QGroupBox*> groups;
    for (const char* pTitle : TreeWindowRibbonTable::Groups())
    {
        // Qt parents own everything made here: the ribbon owns the boxes and the boxes own their
        // buttons. The member arrays hold plain pointers and delete nothing.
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
        // The search has no end test, so each row must name a title that occurs in Groups().
        while (QString(TreeWindowRibbonTable::Groups()[nGroup]) != row.m_pGroup)
            ++nGroup;
        QPushButton* pButton = new QPushButton(groups[nGroup]);
        pButton->setObjectName(row.m_eButton == TreeWindowRibbonTable::kEditMode ? "ModeButton" : "RibbonButton");
        if (row.m_eButton == TreeWindowRibbonTable::kEditMode)
            pButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        pButton->setFlat(row.m_bFlat);
        pButton->setCheckable(row.m_bCheckable);
        if (row.m_pIcon != nullptr)
            pButton->setIcon(Icon(row.m_pIcon));
        pButton->setToolTip(row.m_pTooltip);
        pButton->setProperty("windowSlot", QString::fromLatin1(row.m_pSlot));
        // A row whose slot has no receiver still gets its button, so the layout and the button
        // array stay complete; it is just not connected.
        if (m_router.FindReceiver(row.m_pSlot) != nullptr)
        {
            // Fast edit listens to toggled(bool), which also fires when code calls setChecked;
            // Refresh therefore blocks its signals. The other buttons use clicked(), which
            // setChecked does not emit.
            const bool bToggled = row.m_eButton == TreeWindowRibbonTable::kFastEdit;
            m_router.Connect(pButton, bToggled ? SIGNAL(toggled(bool)) : SIGNAL(clicked()), row.m_pSlot);
        }
        else
            std::fprintf(stderr, "Tree window ribbon: no slot %s yet for \"%s\"\n",
                         QMetaObject::normalizedSignature(row.m_pSlot).constData(), row.m_pText);
        groups[nGroup]->layout()->addWidget(pButton);
        // Stored by enum value and not by row position, so the table can be reordered freely as
        // long as each value stays below the array's 16.
        m_apButtons[static_cast<size_t>(row.m_eButton)] = pButton;
    }
    for (QGroupBox* pBox : groups)
        pRibbon->layout()->addWidget(pBox);

    QToolBar* pToolBar = pGroup->GetToolBar();
    // Counts up without a bound, so QuickDrawFlagEntries may hold at most the five entries the
    // array has room for.
    size_t nAction = 0;
    for (const TreeWindowViewRules::ValueEntry& entry : TreeWindowViewRules::QuickDrawFlagEntries())
    {
        QAction* pAction = pToolBar->addAction(entry.m_pText);
        // triggered() is not emitted by setChecked, so Refresh can set the check marks without
        // toggling a draw flag.
        m_router.Connect(pAction, SIGNAL(triggered()), "SlotToggleDrawFlag()");
        pAction->setCheckable(true);
        // The flag travels as the action's data; Refresh reads it back to find the check state.
        pAction->setData(entry.m_nValue);
        pAction->setProperty("windowSlot", QString("SlotToggleDrawFlag()"));
        m_apQuickActions[nAction++] = pAction;
    }
    // The tool bar serves as owner of the actions, which are reached through GetQuickAction and
    // GetQuickActions.
    pToolBar->hide();

    QSettings settings;
    // Without a stored value the ribbon starts expanded. The value is read as text because some
    // settings stores hand a bool back as a string.
    if (settings.contains(kCompressedKey))
        m_bCompressed =
            TreeWindowViewRules::ReadCompressedSetting(settings.value(kCompressedKey).toString().toStdString());
    // Must come after the buttons are made, as it sets their texts. It also writes the setting, so
    // the key exists after the first build.
    ApplyCompression();
}

void CTreeWindowRibbon::ApplyCompression()
{
    QPushButton* pCompress = GetButton(TreeWindowRibbonTable::kCompress);
    // Build creates all buttons in one go, so finding this one means that the others can be used
    // below without a check.
    if (pCompress == nullptr)
        return;
    for (const TreeWindowRibbonTable::ButtonRow& row : TreeWindowRibbonTable::Rows())
    {
        QString strText = m_bCompressed ? QString() : QString(row.m_pText);
        // The edit mode button's text follows the model's current mode instead of the table row.
        if (!m_bCompressed && row.m_eButton == TreeWindowRibbonTable::kEditMode)
            strText = m_model.IsNodeEditingMode() ? TreeWindowRibbonTable::kEditModeNodes
                                                       : TreeWindowRibbonTable::kEditModeGenerators;
        // The collapse button shows only its arrow in both states.
        if (row.m_eButton != TreeWindowRibbonTable::kCompress)
            GetButton(row.m_eButton)->setText(strText);
    }
    // The arrow shows what the next click does: a collapsed ribbon gets the expand icon.
    const char* pArrow = m_bCompressed ? TreeWindowRibbonTable::kExpandIcon : TreeWindowRibbonTable::kCollapseIcon;
    pCompress->setIcon(Icon(pArrow));
    // A QIcon does not tell which file it came from, so the name is kept beside it as a property.
    pCompress->setProperty("iconFile", QString(pArrow));
    QSettings settings;
    settings.setValue(kCompressedKey, m_bCompressed);
}

void CTreeWindowRibbon::SlotCompress()
{
    m_bCompressed = !m_bCompressed;
    ApplyCompression();
}

void CTreeWindowRibbon::Refresh()
{
    QPushButton* pTool = GetButton(TreeWindowRibbonTable::kTool);
    // Does nothing until the view has a host widget and Build has run. Past this point the buttons
    // are used without further checks.
    if (m_view.GetHostWidget() == nullptr || pTool == nullptr)
        return;
    // There is no return between here and the reset at the end, so the flag cannot stay set. The
    // reset is unconditional: it also ends an update that a caller began with
    // SetUpdatingToolbar(true).
    m_bUpdating = true;

    const char* pToolIcon = TreeWindowViewRules::ToolIconFile(m_settings.IntOf(kTwManipulatorMode));
    pTool->setIcon(Icon(pToolIcon));
    pTool->setProperty("iconFile", QString(pToolIcon));

    const bool bNodes = m_model.IsNodeEditingMode();
    QPushButton* pMode = GetButton(TreeWindowRibbonTable::kEditMode);
    pMode->setChecked(bNodes);
    // Follows the same rule as ApplyCompression; otherwise a refresh would bring the text back on
    // a collapsed ribbon.
    pMode->setText(m_bCompressed ? QString()
                                        : QString(bNodes ? TreeWindowRibbonTable::kEditModeNodes
                                                         : TreeWindowRibbonTable::kEditModeGenerators));
    const char* pModeIcon = bNodes ? "node_edit_mode_icon.png" : "edit_mode_icon.png";
    pMode->setIcon(Icon(pModeIcon));
    pMode->setProperty("iconFile", QString(pModeIcon));

    {
        // The refresh shows the switch; it must not switch it again.
        QPushButton* pFastEdit = GetButton(TreeWindowRibbonTable::kFastEdit);
        const QSignalBlocker blocker(pFastEdit);
        const bool bFast = m_model.GetCompute().GetComputeState().m_bDegradationEnabled;
        pFastEdit->setChecked(bFast);
        const char* pFastIcon = bFast ? "big_checked.png" : "big_unchecked.png";
        pFastEdit->setIcon(Icon(pFastIcon));
        pFastEdit->setProperty("iconFile", QString(pFastIcon));
    }

    const uint32_t uiFlags = m_model.GetDrawState().GetDrawFlags();
    for (QAction* pAction : m_apQuickActions)
    {
        // Entries stay null before Build, or when the table has fewer than five flags.
        if (pAction != nullptr)
            pAction->setChecked(
                TreeWindowViewRules::IsDrawFlagShown(uiFlags, static_cast<uint32_t>(pAction->data().toInt())));
    }
    m_bUpdating = false;
}

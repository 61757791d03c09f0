// The main window's one visual theme: the style sheet and the background of
// the document area, both from the application data.
#include "shell/ui/CMainWindowTheme.h"

#include "ZelSysApp.h"
#include "shell/ui/Ui_MainWindowMenus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QPalette>
#include <QSettings>
#include <QTextStream>

namespace
{
// The colours the style draws with under the dark sheet: surfaces the sheet
// leaves to the style (button faces, tab pages, frames) are dark like the
// rest, and disabled controls are greyed, unlike enabled ones.
QPalette DarkPalette()
{
    // Roles missing from the table, such as LinkVisited, keep what the default palette gives them.
    QPalette palette;
    const struct
    {
        QPalette::ColorRole eRole;
        QColor active;
        QColor disabled;
    } roles[] = {
        {QPalette::Window, QColor(0x3a, 0x3a, 0x3a), QColor(0x3a, 0x3a, 0x3a)},
        {QPalette::WindowText, QColor(0xdc, 0xdc, 0xdc), QColor(0x80, 0x80, 0x80)},
        {QPalette::Base, QColor(0x26, 0x26, 0x26), QColor(0x30, 0x30, 0x30)},
        {QPalette::AlternateBase, QColor(0x2e, 0x2e, 0x2e), QColor(0x30, 0x30, 0x30)},
        {QPalette::Text, QColor(0xe6, 0xe6, 0xe6), QColor(0x80, 0x80, 0x80)},
        {QPalette::PlaceholderText, QColor(0x8c, 0x8c, 0x8c), QColor(0x6e, 0x6e, 0x6e)},
        {QPalette::Button, QColor(0x50, 0x50, 0x50), QColor(0x42, 0x42, 0x42)},
        {QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0), QColor(0x80, 0x80, 0x80)},
        {QPalette::BrightText, QColor(0xff, 0xff, 0xff), QColor(0xa0, 0xa0, 0xa0)},
        {QPalette::Light, QColor(0x68, 0x68, 0x68), QColor(0x50, 0x50, 0x50)},
        {QPalette::Midlight, QColor(0x46, 0x46, 0x46), QColor(0x40, 0x40, 0x40)},
        {QPalette::Mid, QColor(0x2c, 0x2c, 0x2c), QColor(0x2c, 0x2c, 0x2c)},
        {QPalette::Dark, QColor(0x22, 0x22, 0x22), QColor(0x22, 0x22, 0x22)},
        {QPalette::Shadow, QColor(0x10, 0x10, 0x10), QColor(0x10, 0x10, 0x10)},
        {QPalette::Highlight, QColor(0x5a, 0x78, 0x96), QColor(0x48, 0x48, 0x48)},
        {QPalette::HighlightedText, QColor(0xff, 0xff, 0xff), QColor(0x90, 0x90, 0x90)},
        {QPalette::Link, QColor(0x8c, 0xb4, 0xdc), QColor(0x70, 0x80, 0x90)},
        {QPalette::ToolTipBase, QColor(0x20, 0x20, 0x20), QColor(0x20, 0x20, 0x20)},
        {QPalette::ToolTipText, QColor(0xe6, 0xe6, 0xe6), QColor(0x80, 0x80, 0x80)},
    };
    for (const auto& role : roles)
    {
        // Inactive takes the active colours, so the controls look the same when their window loses
        // the focus.
        palette.setColor(QPalette::Active, role.eRole, role.active);
        palette.setColor(QPalette::Inactive, role.eRole, role.active);
        palette.setColor(QPalette::Disabled, role.eRole, role.disabled);
    }
    return palette;
}
} // namespace

CMainWindowTheme::CMainWindowTheme(ZelSysApp& app, Ui_MainWindowMenus& menus)
    : QObject(nullptr), m_app(app), m_menus(menus)
{
}

// Must run before TriggerStartTheme, which reaches SlotChangeTheme only through these connections.
void CMainWindowTheme::ConnectActions()
{
    for (QAction* pTheme : {m_menus.actionDefault, m_menus.actionDark})
    {
        // qOverload<> picks the slot without arguments. The name alone is ambiguous, and the int
        // overload would receive the action's checked state as its theme.
        connect(pTheme, &QAction::triggered, this, qOverload<>(&CMainWindowTheme::SlotChangeTheme));
        pTheme->setCheckable(true);
    }
}

void CMainWindowTheme::RestoreStyleSheet()
{
    // The sheet and the palette have separate flags: the first theme always stores the old sheet,
    // but the palette is replaced only if the dark sheet could be opened.
    if (!m_bThemeApplied)
        return;
    qApp->setStyleSheet(m_strPreviousStyleSheet);
    if (m_bPaletteApplied)
        QApplication::setPalette(m_previousPalette);
}

void CMainWindowTheme::TriggerStartTheme()
{
    // Both actions lead to the same dark theme.
    const int nStyle = QSettings().value(QStringLiteral("preferences/Style"), 1).toInt();
    (nStyle == 1 ? m_menus.actionDark : m_menus.actionDefault)->trigger();
}

void CMainWindowTheme::SlotChangeTheme(int nTheme)
{
    (void)nTheme;
    // Leaves before anything is stored, so RestoreStyleSheet has nothing to undo in a batch run.
    if (m_app.IsBatchMode())
        return;
    // Stored once: on a second theme change the current sheet is already the dark one, and storing
    // it would lose the original.
    if (!m_bThemeApplied)
    {
        m_strPreviousStyleSheet = qApp->styleSheet();
        m_bThemeApplied = true;
    }
    // The folder set below is the working directory of the whole process, so other relative paths
    // resolve against it from then on too.
    const QString strAppDirectory = QString::fromStdString(m_app.GetAppDirectory());
    // The style sheet's relative references resolve against the application folder.
    QDir::setCurrent(strAppDirectory);
    QFile sheet(strAppDirectory + QStringLiteral("/../app_data/AppStyle_Dark.css"));
    // If the sheet cannot be opened, the sheet and palette in use stay as they are, while the
    // background and the refresh below still follow.
    if (sheet.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        // Taken right before the first replacement and not again, for otherwise the dark palette
        // would be stored as the previous one.
        if (!m_bPaletteApplied)
        {
            m_previousPalette = QApplication::palette();
            m_bPaletteApplied = true;
        }
        QApplication::setPalette(DarkPalette());
        qApp->setStyleSheet(QTextStream(&sheet).readAll());
    }
    if (m_pMdiArea != nullptr)
    {
        // This plain grey is what shows when the image cannot be loaded.
        QBrush background(QColor(96, 96, 96));
        const QImage image(strAppDirectory + QStringLiteral("/../app_data/Quellin/orvane_background_dark.png"));
        if (!image.isNull())
            background.setTextureImage(image);
        // A texture brush forgets its colour.
        background.setColor(QColor(96, 96, 96));
        m_pMdiArea->setBackground(background);
    }
    // Both refreshes come last, once the new look is in place, and do not depend on the sheet or
    // the image being found.
    m_app.UpdateMainWindowState();
    m_app.RefreshPropertyBar(true, false);
}

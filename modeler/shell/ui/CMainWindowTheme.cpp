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
#include <QSettings>
#include <QTextStream>

CMainWindowTheme::CMainWindowTheme(ZelSysApp& app, Ui_MainWindowMenus& menus)
    : QObject(nullptr), m_app(app), m_menus(menus)
{
}

void CMainWindowTheme::ConnectActions()
{
    for (QAction* pTheme : {m_menus.actionDefault, m_menus.actionDark})
    {
        connect(pTheme, &QAction::triggered, this, qOverload<>(&CMainWindowTheme::SlotChangeTheme));
        pTheme->setCheckable(true);
    }
}

void CMainWindowTheme::RestoreStyleSheet()
{
    if (m_bThemeApplied)
        qApp->setStyleSheet(m_strPreviousStyleSheet);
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
    if (m_app.IsBatchMode())
        return;
    if (!m_bThemeApplied)
    {
        m_strPreviousStyleSheet = qApp->styleSheet();
        m_bThemeApplied = true;
    }
    const QString strAppDirectory = QString::fromStdString(m_app.GetAppDirectory());
    // The style sheet's relative references resolve against the application folder.
    QDir::setCurrent(strAppDirectory);
    QFile sheet(strAppDirectory + QStringLiteral("/../app_data/AppStyle_Dark.css"));
    if (sheet.open(QIODevice::ReadOnly | QIODevice::Text))
        qApp->setStyleSheet(QTextStream(&sheet).readAll());
    if (m_pMdiArea != nullptr)
    {
        QBrush background(QColor(96, 96, 96));
        const QImage image(strAppDirectory + QStringLiteral("/../app_data/Quellin/orvane_background_dark.png"));
        if (!image.isNull())
            background.setTextureImage(image);
        // A texture brush forgets its colour.
        background.setColor(QColor(96, 96, 96));
        m_pMdiArea->setBackground(background);
    }
    m_app.UpdateMainWindowState();
    m_app.RefreshPropertyBar(true, false);
}

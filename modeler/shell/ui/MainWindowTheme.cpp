// The main window's one visual theme: the style sheet and the background of
// the document area, both from the application data.
#include "shell/ui/MainWindow.h"

#include "shell/ui/CMdiAreaWithImage.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTextStream>

void MainWindow::TriggerStartTheme()
{
    // Both actions lead to the same dark theme.
    const int nStyle = QSettings().value(QStringLiteral("preferences/Style"), 1).toInt();
    (nStyle == 1 ? actionDark : actionDefault)->trigger();
}

void MainWindow::SlotChangeTheme(int nTheme)
{
    (void)nTheme;
    if (m_bBatchMode)
        return;
    if (!m_bThemeApplied)
    {
        m_strPreviousStyleSheet = qApp->styleSheet();
        m_bThemeApplied = true;
    }
    const QString strAppDirectory = QString::fromStdString(GetAppDirectory());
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
    UpdateMainWindowState();
    RefreshPropertyBar(true, false);
}

#include "app/CCompilerMessageService.h"

#include "app/CAboutDialog.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QUrl>

void CCompilerMessageService::OpenUrl(const QUrl& url)
{
    // Whether a browser opened is the desktop's concern.
    QDesktopServices::openUrl(url);
}

void CCompilerMessageService::ShowAbout(QWidget* pParent)
{
    (void)pParent;
    CAboutDialog dialog;
    dialog.exec();
}

int CCompilerMessageService::RunDialog(QDialog& dialog)
{
    return dialog.exec();
}

QAction* CCompilerMessageService::RunMenu(QMenu& menu, const QPoint& ptGlobal)
{
    return menu.exec(ptGlobal);
}

QString CCompilerMessageService::ChooseFolder(QWidget* pParent, const QString& strTitle)
{
    return QFileDialog::getExistingDirectory(pParent, strTitle, QString(), QFileDialog::ShowDirsOnly);
}

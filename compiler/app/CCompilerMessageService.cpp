/*
 * Answers each request through Qt's own desktop service, modal loop or chooser; every call but
 * OpenUrl blocks until the user has responded.
 */
#include "app/CCompilerMessageService.h"

#include "app/CAboutDialog.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QUrl>

bool CCompilerMessageService::OpenUrl(const QUrl& url)
{
    // True once a browser was started; what it shows then is its concern.
    return QDesktopServices::openUrl(url);
}

void CCompilerMessageService::ShowAbout(QWidget* pParent)
{
    (void)pParent;
    // Lives on the stack, which works because exec() returns only once the box is closed.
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

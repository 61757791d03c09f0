#include "app/CCompilerMessageService.h"

#include "app/CAboutDialog.h"

#include <QDesktopServices>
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

/*
 * Asks for file names through two sets of methods, one with Qt strings and one with plain strings.
 * The plain ones convert their arguments and call the Qt ones with the main window as parent.
 * Those wrap the question in a lambda and leave the start folder, the open flag and the folder
 * memory to one shared helper. The message service is fetched anew for each question, so a
 * replaced service is used from the next one on.
 */
#include "shell/ui/CMainWindowFileDialogs.h"

#include "ZelSysApp.h"
#include "shell/FolderMemory.h"
#include "shell/ui/CMessageService.h"

#include <QSettings>
#include <QStandardPaths>

CMainWindowFileDialogs::CMainWindowFileDialogs(ZelSysApp& app, QWidget* pWindow,
                                               std::function<CMessageService&()> fnMessages)
    : m_app(app), m_pWindow(pWindow), m_fnMessages(std::move(fnMessages))
{
}

QStringList CMainWindowFileDialogs::AskInRememberedFolder(const QString& strFilter, const QString& strStartPath, bool bSave,
                                              const std::function<QStringList(const QString&)>& fnAsk)
{
    // A batch run never waits for a dialog.
    if (m_app.IsBatchMode())
        return QStringList();
    QSettings store;
    CFolderMemory folders(store);
    // The last argument differs by direction: the Documents folder for saving, the samples folder
    // for opening. An application directory of /opt/app/bin gives /opt/app/bin/../samples/, which
    // is /opt/app/samples.
    const QString strStart =
        bSave ? folders.SaveDialogStart(strFilter, strStartPath,
                                        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
              : folders.OpenDialogStart(strFilter, strStartPath,
                                        QString::fromStdString(m_app.GetAppDirectory()) +
                                            QStringLiteral("/../samples/"));
    // An animating view does not keep the idle loop busy meanwhile.
    const bool bWasOpen = m_bFileDialogOpen;
    // The earlier value is put back instead of false, so that a dialog opened from within another
    // does not clear the flag while the outer one is still open.
    m_bFileDialogOpen = true;
    const QStringList paths = fnAsk(strStart);
    m_bFileDialogOpen = bWasOpen;
    if (!paths.isEmpty())
        folders.Remember(strFilter, paths.first());
    // Comes after the flag is restored, and also when nothing was chosen, because the view may
    // have stood still during the dialog.
    m_app.RequestViewUpdate();
    return paths;
}

QString CMainWindowFileDialogs::GetSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                    const QString& strStartPath, QString* pSelectedFilter,
                                    QFileDialog::Options options)
{
    // Capturing by reference is enough here, as the helper calls the lambda before it returns and
    // does not keep it.
    const QStringList paths = AskInRememberedFolder(
        strFilter, strStartPath, true,
        [&](const QString& strStart)
        {
            return QStringList{
                m_fnMessages().AskSaveFileName(pParent, strCaption, strStart, strFilter, pSelectedFilter, options)};
        });
    // The list is empty in a batch run, where first() would not be allowed; the lambda itself
    // always gives one entry.
    return paths.isEmpty() ? QString() : paths.first();
}

QStringList CMainWindowFileDialogs::GetOpenFileNames(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                         const QString& strStartPath, QFileDialog::Options options)
{
    return AskInRememberedFolder(strFilter, strStartPath, false,
                                 [&](const QString& strStart)
                                 { return m_fnMessages().AskOpenFileNames(pParent, strCaption, strStart, strFilter, options); });
}

QString CMainWindowFileDialogs::GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                    const QString& strStartFile)
{
    const QStringList paths = AskInRememberedFolder(
        strFilter, strStartFile, false,
        [&](const QString& strStart)
        { return QStringList{m_fnMessages().AskOpenFileName(pParent, strCaption, strStart, strFilter, {})}; });
    return paths.isEmpty() ? QString() : paths.first();
}

// Title and filter come in as UTF-8, but the path goes out in the local 8-bit encoding.
std::string CMainWindowFileDialogs::GetSaveFileName(const char* pTitle, const char* pFilter)
{
    return GetSaveFileName(m_pWindow, QString::fromUtf8(pTitle), QString::fromUtf8(pFilter), QString())
        .toLocal8Bit()
        .toStdString();
}

std::string CMainWindowFileDialogs::GetOpenFileName(const char* pTitle, const char* pFilter)
{
    return GetOpenFileName(m_pWindow, QString::fromUtf8(pTitle), QString::fromUtf8(pFilter), QString())
        .toLocal8Bit()
        .toStdString();
}

std::string CMainWindowFileDialogs::GetOpenFileNameIn(const char* pTitle, const char* pFilter, const std::string& strStartPath)
{
    // The start path is read in the same local encoding in which these methods return paths, so an
    // earlier answer can be passed back in.
    return GetOpenFileName(m_pWindow, QString::fromUtf8(pTitle), QString::fromUtf8(pFilter),
                           QString::fromLocal8Bit(strStartPath.c_str()))
        .toLocal8Bit()
        .toStdString();
}

std::vector<std::string> CMainWindowFileDialogs::GetOpenFileNames(const char* pTitle, const char* pFilter)
{
    std::vector<std::string> paths;
    // The four arguments select the Qt overload, so this does not call itself. The chosen order is
    // kept.
    for (const QString& strPath : GetOpenFileNames(m_pWindow, QString::fromUtf8(pTitle), QString::fromUtf8(pFilter),
                                                   QString()))
        paths.push_back(strPath.toLocal8Bit().toStdString());
    return paths;
}


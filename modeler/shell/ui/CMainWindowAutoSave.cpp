// The main window's auto-save: a single-shot timer writes the active model's
// backup beside it through the document's one save path, and the next start
// offers the backup a run left behind.
#include "shell/ui/CMainWindowAutoSave.h"

#include "HostConsole.h"
#include "HostServices.h"
#include "document/TreeDocument.h"
#include "shell/BackupFile.h"
#include "shell/SAppPreferences.h"
#include "shell/ui/CMessageService.h"
#include "shell/ui/DocumentCommandTarget.h"

#include <QFile>
#include <QSettings>
#include <QTimer>

namespace
{
const char* const kLastBackupKey = "LastBackupFile";
// While the document or a progress dialog is busy the auto-save waits this
// long and tries again.
const int kBusyRetryMilliseconds = 2000;
} // namespace

CMainWindowAutoSave::CMainWindowAutoSave(HostServices& app, DocumentCommandTarget& documents,
                                         const SAppPreferences& preferences, SWindowParts parts)
    : QObject(nullptr), m_app(app), m_documents(documents), m_sPreferences(preferences), m_parts(std::move(parts))
{
}

void CMainWindowAutoSave::RestartAutoSaveTimer()
{
    if (m_pAutoSaveTimer != nullptr)
        m_pAutoSaveTimer->stop();
    const int nMilliseconds = m_sPreferences.GetAutoSaveMilliseconds();
    if (m_app.IsBatchMode() || nMilliseconds <= 0)
        return;
    if (m_pAutoSaveTimer == nullptr)
    {
        m_pAutoSaveTimer = new QTimer(m_parts.pWindow);
        m_pAutoSaveTimer->setObjectName(QStringLiteral("autoSaveTimer"));
        m_pAutoSaveTimer->setSingleShot(true);
        connect(m_pAutoSaveTimer, &QTimer::timeout, this, &CMainWindowAutoSave::SlotAutoSave);
    }
    m_pAutoSaveTimer->start(nMilliseconds);
}

void CMainWindowAutoSave::SlotAutoSave()
{
    // The timer may fire inside a compute, a compile or a load that runs
    // the event loop: a save then would write a half-made model.
    if (m_parts.fnIsProgressOpen() || m_app.IsLoadingModelFile() || m_app.IsSavingDocument() ||
        m_app.IsApplyingUndo())
    {
        if (m_pAutoSaveTimer != nullptr)
            m_pAutoSaveTimer->start(kBusyRetryMilliseconds);
        return;
    }
    CTreeDocument* pWindow = m_documents.GetActiveTreeWindow();
    const QString strModel = pWindow != nullptr ? QString::fromLocal8Bit(pWindow->GetFileName()) : QString();
    if (!strModel.isEmpty())
    {
        const QString strBackup = CBackupFile::PathFor(strModel);
        const bool bNotify = m_sPreferences.m_bNotifyInConsole;
        if (bNotify)
            ZelPrintf(&m_app, "Autosaving '%s' ... ", CBackupFile::FileNameOf(strBackup).toUtf8().constData());
        m_bAutoSaving = true;
        const bool bSaved = pWindow->Save(strBackup.toLocal8Bit().toStdString(), false).Report(m_app);
        m_bAutoSaving = false;
        if (bNotify)
            ZelPrintf(&m_app, bSaved ? "success.\n" : "failed.\n");
        // A failed write must not leave an older backup to be offered.
        QSettings().setValue(QLatin1String(kLastBackupKey), bSaved ? strBackup : QString());
    }
    RestartAutoSaveTimer();
}

void CMainWindowAutoSave::OfferBackupRecovery()
{
    if (m_app.IsBatchMode())
        return;
    const QSettings store;
    if (!store.contains(QLatin1String(kLastBackupKey)))
        return;
    const QString strBackup = store.value(QLatin1String(kLastBackupKey)).toString();
    // A backup removed by a normal close is not offered.
    if (strBackup.isEmpty() || !QFile(strBackup).open(QIODevice::ReadOnly))
        return;

    CMessageService::SMessage message;
    message.eIcon = QMessageBox::Information;
    message.strTitle = tr("Backup File Detected");
    message.strText =
        tr("The Verdaxion Modeler has detected the presence of the following recovery file: '%1'").arg(strBackup);
    message.strInformative = tr("Would you like to load this file now?");
    const std::vector<CMessageService::SButton> buttons = {
        {tr("&Yes"), QMessageBox::YesRole, true},
        {tr("&No"), QMessageBox::NoRole},
        {tr("No (and delete the file)"), QMessageBox::RejectRole},
    };
    switch (m_parts.fnMessages().Choose(m_parts.pWindow, message, buttons))
    {
    case 0:
        // Its name begins with "~": its first Save asks for a name.
        m_parts.fnOpenFile(strBackup);
        break;
    case 1:
        // Kept, and offered again at the next start.
        break;
    default:
        // Whatever the store holds, only a backup file is deleted.
        if (CBackupFile::IsBackupName(strBackup))
            QFile::remove(strBackup);
        break;
    }
}

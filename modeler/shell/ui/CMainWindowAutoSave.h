#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CMessageService;
class DocumentCommandTarget;
class QTimer;
class QWidget;
class HostServices;
struct SAppPreferences;

// The main window's auto-save: a single-shot timer writes the active model's
// backup beside it through the document's one save path, and the next start
// offers the backup a run left behind. A batch application never
// auto-saves and offers nothing.
class CMainWindowAutoSave : public QObject
{
    Q_OBJECT

public:
    struct SWindowParts
    {
        // The boxes' parent and the timer's owner.
        QWidget* pWindow = nullptr;
        // The window's current message service.
        std::function<CMessageService&()> fnMessages;
        // Opens a model file in a new tree window.
        std::function<bool(const QString&)> fnOpenFile;
        std::function<bool()> fnIsProgressOpen;
    };
    CMainWindowAutoSave(HostServices& app, DocumentCommandTarget& documents, const SAppPreferences& preferences,
                        SWindowParts parts);

    // Stops the timer and, when auto-save is on, arms it once for one full
    // interval.
    void RestartAutoSaveTimer();
    // Null until first armed.
    QTimer* GetAutoSaveTimer() const { return m_pAutoSaveTimer; }
    // Offers the backup the last auto-save recorded when it still exists
    // (through the message service).
    void OfferBackupRecovery();
    // True while the backup is being written.
    bool IsAutoSaving() const { return m_bAutoSaving; }

public Q_SLOTS:
    // Writes the active model's backup beside it, unless the model has no
    // file yet; waits while the document or a progress dialog is busy.
    void SlotAutoSave();

private:
    HostServices& m_app;
    DocumentCommandTarget& m_documents;
    const SAppPreferences& m_sPreferences;
    SWindowParts m_parts;
    bool m_bAutoSaving = false;
    QTimer* m_pAutoSaveTimer = nullptr;
};

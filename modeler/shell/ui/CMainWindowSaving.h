#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class CMainWindowAutoSave;
class CMainWindowFileDialogs;
class CMessageService;
class DocumentCommandTarget;
class QWidget;
class HostServices;
struct SAppPreferences;

// Saving the active document: Save, Save As (with or without its assets),
// the numbered incremental copy, the question before it closes, and the
// Compiler run that follows a save. With "Compute AO on save" on, the
// model's ambient occlusion is baked before a save (Save As bakes only
// once a file was chosen). Without a tree window nothing is saved.
class CMainWindowSaving : public QObject
{
    Q_OBJECT

public:
    struct SWindowParts
    {
        // The boxes' and dialogs' parent.
        QWidget* pWindow = nullptr;
        std::function<CMessageService&()> fnMessages;
        // The saved file becomes the active document's current file.
        std::function<void(const QString&)> fnSetCurrentFile;
        std::function<void()> fnUpdateMainWindowState;
    };
    CMainWindowSaving(HostServices& app, DocumentCommandTarget& documents, const SAppPreferences& preferences,
                      CMainWindowFileDialogs& fileDialogs, CMainWindowAutoSave& autoSave, SWindowParts parts);

    // Saves into the document's file (asks for one when it has none or is a
    // backup), then compiles; false when cancelled or not saved.
    bool Save();
    // Asks for a name (an untitled model or a backup starts from none) and
    // saves there, then compiles; false when cancelled or not saved.
    bool SaveAs(bool bWithAssets);
    // Asks before the active document closes; false keeps it open.
    bool MaybeSave();
    // Hands the active model's file to the Compiler and takes its run-time
    // files back into a folder beside it named after the atlas ("oak_Atlas"
    // for oak.vpm), where no file the model uses is replaced; a failure is
    // reported on the console with its reason. Always false.
    bool CompileTree();
    // The same, waiting for the Compiler: true when it brought the run-time
    // file back; false with the reason when it failed, false with none when
    // there was nothing to compile (no tree window, or its file is missing
    // or cannot be written).
    bool CompileTree(std::string& strReason);
    // The console launcher CompileTree starts (tests); by default the one
    // in the application folder.
    void SetCompilerLauncher(const QString& strPath) { m_strCompilerLauncher = strPath; }

public Q_SLOTS:
    void SlotSave();
    void SlotSaveAs();
    void SlotSaveAsWithAssets();
    void SlotSaveIncremental();

private:
    void AmbientOcclusionOnSave();
    // The console lines of a compile that failed: the reason, then the
    // Compiler's own error and warning lines.
    void ReportFailedCompile(const std::string& strModel, const std::string& strReason,
                             const QStringList& compilerLines);

    HostServices& m_app;
    DocumentCommandTarget& m_documents;
    const SAppPreferences& m_sPreferences;
    CMainWindowFileDialogs& m_fileDialogs;
    CMainWindowAutoSave& m_autoSave;
    SWindowParts m_parts;
    QString m_strCompilerLauncher;
};

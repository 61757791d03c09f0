#pragma once

#include "ZelSysApp.h"
#include "compile_state/CCompileState.h"
#include "host/CCompilerHost.h"
#include "preferences/SCompilerPreferences.h"
#include "CInputState.h"
#include "settings/CSettingsDocument.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class CSettingsAtlas;

// The Compiler application without a window: the application interface
// every part of the Compiler prints, resolves paths and asks for refreshes
// through, and the host of the services the settings objects call directly.
// It owns the open settings document and the preferences. A batch run uses
// it as it is; the main window extends it with its widgets.
//
// Without a window, console text goes to standard output, progress is never
// displayed, and the request operations only set their bits in the state
// flags, which nothing consumes. Request operations and PrintConsole may be
// called from OpenMP workers; all else belongs to the GUI thread.
class CCompilerServices : public ZelSysApp, public CCompilerHost
{
public:
    // Bits of the state flags.
    enum EStateFlag : uint32_t
    {
        STATE_COMPUTE_REQUESTED = 1u << 0,
        STATE_REDRAW_REQUESTED = 1u << 1,
        STATE_VIEW_UPDATE_REQUESTED = 1u << 2,
        STATE_PROPERTY_BAR_REFRESH = 1u << 3,
        STATE_PROPERTY_BAR_REBUILD = 1u << 4,
        STATE_LAYOUT_RESET = 1u << 5,     // the window settings are not stored at exit
        STATE_CHOOSER_BUSY = 1u << 7,     // a settings-file command shows its file chooser
        STATE_BATCH = 1u << 9,            // built with interactive false
        STATE_UNDO_GROUP_OPEN = 1u << 10, // the next undo push starts a new record
        STATE_DOCUMENT_UNCHANGED = 1u << 11,
        STATE_SOFTWARE_RENDERING = 1u << 12,
        STATE_FAILURE_PRINTED = 1u << 13, // an "<error>", "<alert>" or "<fatal>" text was printed
    };

    // Registers itself as the application and the Compiler host, uses one
    // OpenMP thread per processor, makes the Compiler's GL format the
    // default and loads the preferences.
    CCompilerServices(bool bInteractive, bool bForceSoftware);
    // Removes every atlas first (their textures still reach this host).
    ~CCompilerServices() override;

    CCompilerServices(const CCompilerServices&) = delete;
    CCompilerServices& operator=(const CCompilerServices&) = delete;

    CSettingsDocument& GetDocument() { return m_document; }
    // The progress and cancel flag of this application's compiles: the
    // compile run, the atlas pane and the image writes share it.
    CCompileState& GetCompileState() { return m_compileState; }
    SCompilerPreferences& GetPreferences() { return m_preferences; }
    const SCompilerPreferences& GetPreferences() const { return m_preferences; }
    uint32_t GetStateFlags() const { return m_uiStateFlags.load(); }
    bool HasStateFlag(EStateFlag eFlag) const { return (m_uiStateFlags.load() & eFlag) != 0; }
    // How many failure texts were printed so far: a step that printed one
    // failed, whatever printed it (a worker, the exporter's relay).
    uint64_t CountFailuresPrinted() const { return m_nFailuresPrinted.load(); }
    CInputState& GetInputState() { return m_input; }
    // Atlases whose extra-space packing waits for the left button's release.
    const std::set<CSettingsAtlas*>& GetPendingAtlases() const { return m_pendingAtlases; }
    std::string GetPendingFilterText() const;
    // GL texture names to delete with the atlas view's context current.
    const std::vector<uint32_t>& GetTexturesToDelete() const { return m_vTexturesToDelete; }

    // Empties the console before a compile that asks for it ("Steps:Clear
    // output"); standard output, here, keeps everything.
    virtual void ClearConsole() {}

    // Console text printed from here on is also kept, until TakeTranscript
    // hands it over (as printed) and stops keeping it.
    void StartTranscript();
    std::string TakeTranscript();

    // --- ZelSysApp ----------------------------------------------------------------------------
    // The Compiler reads compiled models; it hosts no tree model.
    HostServices* GetTreeModelHost() override { return nullptr; }
    ZelGuid NewGuid() override;
    void RequestRecompute() override;
    // Every atlas, tree, billboard image and atlas texture, then a recompute.
    void SelectAll(bool bSelect) override;
    // A refresh; a rebuild when either flag is set.
    void RefreshPropertyBar(bool bRebuild, bool bNow) override;
    void RequestRedraw() override;
    void RequestViewUpdate() override;
    void SetPropertyFilter(const char* pText) override;
    // The menu actions exist only in an interactive window.
    void UpdateMainWindowState() override;
    // The text unchanged to standard output, under the console lock; a
    // failure text (IsFailureText) sets STATE_FAILURE_PRINTED.
    void PrintConsole(const char* pText) override;
    bool IsBatchMode() override;
    // Keeps no snapshot; the document counts as changed from here on.
    void PushUndo(ZelPropertyContainer* pObject, const char* pDescription, bool bCreated) override;
    // Qt's application folder, '/' separators, no trailing separator.
    std::string GetAppDirectory() override;
    // Relative to the document's folder (the current folder without a file).
    std::string MakeRelativePath(const char* pPath) override;
    // Against the folder of the model being loaded, else the document's
    // folder (ResolveStoredPath has the rules).
    std::string MakeAbsolutePath(const char* pPath) override;
    // Never over an existing file.
    bool CopyFile(const char* pSource, const char* pDestination) override;
    bool LoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                   unsigned char*& pPixels) override;
    unsigned char* ScaleImage(int nWidth, int nHeight, int nChannels, const unsigned char* pPixels, int nNewWidth,
                              int nNewHeight) override;
    // Monotonic seconds since construction, at single precision.
    double GetTimeSeconds() override;
    bool IsControlDown() override;
    bool IsShiftDown() override;
    bool IsAltDown() override;
    bool IsNavigationInput(int nKind) override;
    bool IsKeyDown(int nCharacter) override;
    // No progress display without the window's widgets: false, so callers
    // run on; every step answers "go on".
    bool BeginProgress(const char* pTitle, int nSteps, bool bCancellable) override;
    bool StepProgress(int nStep, const char* pMessage) override;
    void EndProgress() override;
    // Without a window there is no pointer to show busy; the window shows it.
    void SetWaitCursor() override {}
    void RestoreCursor() override {}

    // --- CCompilerHost ------------------------------------------------------------------------
    // Nothing from an OpenMP worker or for an empty name.
    void InvalidateTexture(const std::string& strFileName) override;
    // The atlas's "Layout:Billboards:Use extra space"; false while the left
    // button is held, when the atlas waits for the button's release.
    bool UseExtraSpaceNow(CSettingsAtlas* pAtlas) override;
    void QueueTextureDeletion(uint32_t uiTextureName) override;
    const CSettingsCompile* GetCompileSettings() override;
    const CSettingsTextures* GetTextureSettings() override;
    void SetModelFolder(const std::string& strFolder) override;
    // Without the window (the batch run) there are no dialogs, boxes, check
    // boxes or zoom text: the window overrides these; the batch asks nothing
    // and never skips images.
    void EditEffectLod() override {}
    void EditWindLod() override {}
    void ShowLodWarning(const std::string& strTreeName) override { (void)strTreeName; }
    bool IsImageCreationSkipped() override { return false; }
    void UpdateZoomText() override {}
    void ShowAtlasSummary(CSettingsAtlas* pAtlas) override { (void)pAtlas; }
    void ShowInformation(const std::string& strTitle, const std::string& strText) override
    {
        (void)strTitle;
        (void)strText;
    }

protected:
    void SetStateFlags(uint32_t uiFlags) { m_uiStateFlags.fetch_or(uiFlags); }
    void ClearStateFlags(uint32_t uiFlags) { m_uiStateFlags.fetch_and(~uiFlags); }
    // Sets STATE_FAILURE_PRINTED and counts the failure.
    void NoteFailurePrinted()
    {
        m_nFailuresPrinted.fetch_add(1);
        SetStateFlags(STATE_FAILURE_PRINTED);
    }
    // The idle handler's work, handed over and forgotten here.
    std::set<CSettingsAtlas*> TakePendingAtlases();
    std::vector<uint32_t> TakeTexturesToDelete();
    std::string TakePendingFilterText();
    // A request is waiting for the idle handler; nothing here, where no idle
    // handler runs. Called from OpenMP workers too.
    virtual void ScheduleIdle() {}

private:
    std::atomic<uint32_t> m_uiStateFlags{0};
    std::atomic<uint64_t> m_nFailuresPrinted{0};
    // Taken at construction; the times count from here.
    const std::chrono::steady_clock::time_point m_clockStart;
    CInputState m_input;
    std::set<CSettingsAtlas*> m_pendingAtlases;
    mutable std::mutex m_filterMutex;
    std::string m_strPendingFilterText;
    std::vector<uint32_t> m_vTexturesToDelete;
    std::string m_strModelFolder;
    SCompilerPreferences m_preferences;
    // Guards the transcript: workers print too.
    std::mutex m_transcriptMutex;
    bool m_bTranscript = false;
    std::string m_strTranscript;
    // Last: its objects may reach every member above while they are built
    // and destroyed.
    CCompileState m_compileState;
    CSettingsDocument m_document;
};

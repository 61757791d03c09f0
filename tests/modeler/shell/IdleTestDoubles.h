/*
 * Test doubles for the timer, tree window and main window that an idle pass works with, so that a
 * pass can run without a GUI. The timer records its starts and the threads that touch it. The
 * window and the host answer queries from public fields that a test sets beforehand, and append an
 * entry to a string log for the calls worth checking. The host owns its log, while the window
 * writes to one handed in by the test, which can be the host's own when the order across both
 * matters.
 */
#pragma once

#include "shell/IdleHost.h"
#include "shell/IdleTimer.h"
#include "shell/IdleTreeWindow.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A timer that never fires by itself: a test fires it, and every touch is
// counted with the thread that made it.
class FakeIdleTimer : public IdleTimer
{
public:
    bool IsActive() const override
    {
        // A mere query counts as a touch too, so a worker that only asks whether the timer is
        // active still shows up in the thread list.
        Touch();
        return m_bActive;
    }
    void Start(int nMilliseconds) override
    {
        Touch();
        m_bActive = true;
        m_vStarts.push_back(nMilliseconds);
    }
    // The pass starts: the timer is no longer active.
    void Fire() { m_bActive = false; }

    bool m_bActive = false;
    // Delays in call order, one entry per Start, also when the timer was already active; a
    // needless restart is therefore visible.
    std::vector<int> m_vStarts;
    // Mutable like the list below, because the const IsActive has to record its caller. It guards
    // that list alone; the active flag and the starts are plain fields meant for one thread.
    mutable std::mutex m_mutex;
    mutable std::vector<std::thread::id> m_vTouchThreads;

private:
    void Touch() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vTouchThreads.push_back(std::this_thread::get_id());
    }
};

// A tree window that logs what the pass asks of it.
class FakeIdleTreeWindow : public IdleTreeWindow
{
public:
    explicit FakeIdleTreeWindow(std::vector<std::string>& log) : m_log(log) {}
    bool HasOpenUndoStep() const override { return m_bUndoOpen; }
    void EndUndoStep() override
    {
        // Without an open step nothing is logged, so an entry proves that a step was really
        // closed, and a second call in a row stays silent.
        if (m_bUndoOpen)
            m_log.push_back("end undo step");
        m_bUndoOpen = false;
    }
    bool AdvanceAnimation() override { return m_bAnimating; }
    void ApplyLeafCollisionAndCulling() override { m_log.push_back("leaf collision"); }
    void Compute() override { m_log.push_back("compute"); }
    std::vector<ZelPropertyContainer*> GetSelection() override { return m_vSelection; }
    void TrackSelectionHistory() override { m_log.push_back("track selection"); }
    void RefreshToolbarState() override { m_log.push_back("toolbar"); }

    bool m_bUndoOpen = false;
    // AdvanceAnimation reports this unchanged on every call, so an animation goes on until the
    // test clears the field.
    bool m_bAnimating = false;
    std::vector<ZelPropertyContainer*> m_vSelection;

private:
    // A reference, so the log has to outlive the window.
    std::vector<std::string>& m_log;
};

// The main window as a log.
class FakeIdleHost : public IdleHost
{
public:
    bool IsConstructing() const override { return false; }
    bool IsProgressOpen() const override { return m_bProgressOpen; }
    bool IsFileDialogOpen() const override { return m_bFileDialogOpen; }
    bool IsNavigationHeld() override { return m_bNavigationHeld; }
    IdleTreeWindow* GetActiveTreeWindow() override { return m_pWindow; }
    void UpdateMainWindowState() override { m_log.push_back("menus"); }
    void SetPropertyBarSelection(const std::vector<ZelPropertyContainer*>& objects) override
    {
        m_log.push_back("bar selection");
        // The log shows when the selection was set, this list shows with which objects.
        m_vBarSelections.push_back(objects);
    }
    void RebuildPropertyBar() override { m_log.push_back("bar rebuild"); }
    void RefreshPropertyBarValues() override { m_log.push_back("bar values"); }
    // The filter text is part of the entry, and Count compares whole entries: "Leaf Collision" is
    // found only as "filter Leaf Collision".
    void SetPropertyBarFilter(const std::string& strFilter) override { m_log.push_back("filter " + strFilter); }
    void UpdateAssetPanes() override { m_log.push_back("asset panes"); }
    // The components of their own are absent: no dock, editor, timeline or viewport.
    void RefreshMaterialPane() override {}
    void RefreshMeshPane(bool bReload) override { (void)bReload; }
    bool HasRearrangedTabBar() const override { return false; }
    bool RetabDocks() override { return true; }
    bool HasGenerationEditor() const override { return false; }
    void ShowActiveModelInEditor() override {}
    bool AdvanceEditorAnimation() override { return false; }
    void RefreshGenerationEditorDock() override {}
    void RedrawGenerationEditor() override {}
    bool AdvanceTimeline() override { return false; }
    void RefreshTimeline() override {}
    bool UpdateViewport(bool bRepaintNow) override
    {
        (void)bRepaintNow;
        return false;
    }
    bool IsMainWindowActive() const override { return m_bMainWindowActive; }
    bool AdvanceOtherWindows() override
    {
        ++m_nOtherWindowSteps;
        return m_bOthersAnimating;
    }
    bool StepBufferSwapCountdown() override { return false; }
    void SaveAndExitIfRequested() override {}

    int Count(const std::string& strEntry) const
    {
        int nCount = 0;
        for (const std::string& strLogged : m_log)
            nCount += strLogged == strEntry ? 1 : 0;
        return nCount;
    }

    bool m_bProgressOpen = false;
    bool m_bFileDialogOpen = false;
    bool m_bNavigationHeld = false;
    bool m_bMainWindowActive = true;
    bool m_bOthersAnimating = false;
    int m_nOtherWindowSteps = 0;
    // Not owned. Null means no active tree window; a test that sets it has to keep the window
    // alive through the pass.
    IdleTreeWindow* m_pWindow = nullptr;
    std::vector<std::string> m_log;
    std::vector<std::vector<ZelPropertyContainer*>> m_vBarSelections;
};

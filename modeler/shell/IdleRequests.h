#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class IdleTimer;

// The requests the idle pass serves and the arming of its timer. Every
// request only sets a flag and arms the timer, so many edits within the
// delay lead to one pass.
//
// The flags are atomic: the compute's OpenMP workers request too. Only the
// thread that built this object (the GUI thread) touches the timer; on any
// other thread a request sets its flag and the next pass serves it.
class CIdleRequests
{
public:
    enum EFlag : uint32_t
    {
        COMPUTE = 1u << 0,
        REDRAW = 1u << 1,
        VIEW_UPDATE = 1u << 2,
        EDITOR_REDRAW = 1u << 3,
        PROPERTY_BAR_REFRESH = 1u << 4,
        PROPERTY_BAR_REBUILD = 1u << 5,
        TREE_WINDOW_REFRESH = 1u << 6,
        MATERIAL_PANE_REFRESH = 1u << 7,
        MESH_PANE_REFRESH = 1u << 8,
        MESH_PANE_RELOAD = 1u << 9,
        ASSET_PANES_UPDATE = 1u << 10,
        FORCE_REPAINT = 1u << 11
    };

    // The delay of every request.
    static const int kRequestDelay = 10;

    explicit CIdleRequests(IdleTimer& timer);

    void SetBatchMode(bool bBatch) { m_bBatchMode = bBatch; }
    bool IsBatchMode() const { return m_bBatchMode; }
    void SetClosing(bool bClosing) { m_bClosing = bClosing; }
    bool IsClosing() const { return m_bClosing; }

    // Arms the timer with the delay (truncated) unless batch mode, closing,
    // another thread, or a pass already pending (which keeps its time).
    void RequestIdle(float fMilliseconds);

    // --- the request operations ------------------------------------------------------------------
    void RequestCompute() { Request(COMPUTE | TREE_WINDOW_REFRESH); }
    void RequestRedraw() { Request(REDRAW); }
    // Nothing in batch mode.
    void RequestViewUpdate();
    void RequestEditorRedraw(bool bAlsoView) { Request(EDITOR_REDRAW | (bAlsoView ? VIEW_UPDATE : 0u)); }
    // Without now; rebuilds accumulate. Nothing in batch mode.
    void RequestPropertyBarRefresh(bool bRebuild);
    void RequestTreeWindowRefresh() { Request(TREE_WINDOW_REFRESH); }
    void RequestMaterialPaneRefresh() { Request(MATERIAL_PANE_REFRESH); }
    void RequestMeshPaneRefresh(bool bReload);
    // The property bar's next filter; an empty name cancels one not served.
    void SetPendingPropertyGroup(const std::string& strName);

    // --- the pass's side -------------------------------------------------------------------------------
    bool IsSet(uint32_t uFlags) const { return (m_uFlags.load() & uFlags) != 0; }
    void Set(uint32_t uFlags) { m_uFlags.fetch_or(uFlags); }
    void Clear(uint32_t uFlags) { m_uFlags.fetch_and(~uFlags); }
    // Empties the pending group and answers it.
    std::string TakePendingPropertyGroup();

private:
    void Request(uint32_t uFlags);

    IdleTimer& m_timer;
    const std::thread::id m_guiThread;
    std::atomic<uint32_t> m_uFlags{0};
    std::atomic<bool> m_bBatchMode{false};
    std::atomic<bool> m_bClosing{false};
    std::mutex m_groupMutex;
    std::string m_strPendingGroup;
};

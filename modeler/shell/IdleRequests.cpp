/*
 * Collects work for the idle pass as atomic flags and starts the timer that runs it. The flag is
 * set before the timer is armed, so the pass finds it. Batch mode and closing hold back the timer,
 * yet Request itself still records its flags.
 */
#include "shell/IdleRequests.h"

#include "shell/IdleTimer.h"

CIdleRequests::CIdleRequests(IdleTimer& timer) : m_timer(timer), m_guiThread(std::this_thread::get_id())
{
}

void CIdleRequests::RequestIdle(float fMilliseconds)
{
    if (m_bBatchMode || m_bClosing)
        return;
    // A worker (an OpenMP thread among them) must not touch Qt: its flag is
    // served by the next pass.
    if (std::this_thread::get_id() != m_guiThread)
        return;
    // A pending start keeps its deadline: a 10 ms request during a 500 ms progress poll waits for
    // that poll.
    if (m_timer.IsActive())
        return;
    m_timer.Start(static_cast<int>(fMilliseconds));
}

void CIdleRequests::Request(uint32_t uFlags)
{
    Set(uFlags);
    RequestIdle(static_cast<float>(kRequestDelay));
}

void CIdleRequests::RequestViewUpdate()
{
    if (!m_bBatchMode)
        Request(VIEW_UPDATE);
}

void CIdleRequests::RequestPropertyBarRefresh(bool bRebuild)
{
    if (!m_bBatchMode)
        Request(PROPERTY_BAR_REFRESH | (bRebuild ? PROPERTY_BAR_REBUILD : 0u));
}

void CIdleRequests::RequestMeshPaneRefresh(bool bReload)
{
    // The latest call decides, unlike property bar rebuilds, which accumulate.
    if (bReload)
        Set(MESH_PANE_RELOAD);
    else
        Clear(MESH_PANE_RELOAD);
    Request(MESH_PANE_REFRESH);
}

void CIdleRequests::SetPendingPropertyGroup(const std::string& strName)
{
    {
        std::lock_guard<std::mutex> lock(m_groupMutex);
        m_strPendingGroup = strName;
    }
    RequestIdle(static_cast<float>(kRequestDelay));
}

std::string CIdleRequests::TakePendingPropertyGroup()
{
    std::lock_guard<std::mutex> lock(m_groupMutex);
    std::string strName;
    // The swap leaves the member empty under the same lock, so no name is served twice.
    strName.swap(m_strPendingGroup);
    return strName;
}

/*
 * Pairs one framebuffer with an accumulation buffer that is built when GetAccumulation is first
 * called, so renders that never ask for it do without one.
 */
#include "render/gl/COffscreenSurface.h"

#include "ZelSysApp.h"

bool COffscreenSurface::Create(int nSide)
{
    // The old accumulation buffer was made for the previous framebuffer, and a past failure says
    // nothing about the new one.
    m_pAccumulation.reset();
    m_bAccumulationFailed = false;
    return m_framebuffer.Create(nSide, nSide, CFramebuffer::COLOR_RGBA8, true);
}

CAccumulationBuffer* COffscreenSurface::GetAccumulation()
{
    if (m_pAccumulation || m_bAccumulationFailed || !m_framebuffer.IsValid())
        return m_pAccumulation.get();
    auto pAccumulation = std::make_unique<CAccumulationBuffer>();
    if (!pAccumulation->Create(m_framebuffer))
    {
        // Remembered so that later calls return null at once instead of trying and printing again.
        m_bAccumulationFailed = true;
        ZelPrintf(ZelSysApp::Instance(),
                  "<error>The accumulation buffer of a %d x %d off-screen surface could not be created.\n", GetSide(),
                  GetSide());
        return nullptr;
    }
    m_pAccumulation = std::move(pAccumulation);
    return m_pAccumulation.get();
}

void COffscreenSurface::ClearAccumulationIfMade()
{
    if (m_pAccumulation)
        m_pAccumulation->Clear();
}

void COffscreenSurface::Abandon()
{
    m_framebuffer.Abandon();
    if (m_pAccumulation)
        m_pAccumulation->Abandon();
}

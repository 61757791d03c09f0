/*
 * Turns widget events into calls on one ZelDisplaySystem and keeps the cursor, button and size
 * state those calls depend on. Resize stores the height that mouse events use to flip y, so it has
 * to come before them. Press, release and move events share StoreAndSendButtons, which compares
 * the new button bits with the stored ones, while double-clicks and wheel turns go to the view
 * directly. Paint runs the view's draw passes, and moves that changed the view end in a refresh
 * request to the application.
 */
#include "ZelDisplaySystemHost.h"

#include "ZelDisplaySystem.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "ZelViewRenderer.h"
#include "ZelViewportOffset.h"

#include <string>

ZelDisplaySystemHost::ZelDisplaySystemHost(ZelDisplaySystem* pView, RefreshKind eRefresh)
    : m_pView(pView), m_eRefresh(eRefresh)
{
}

ZelDisplaySystemHost::~ZelDisplaySystemHost() = default;

void ZelDisplaySystemHost::OnCreated()
{
    if (m_pView != nullptr)
        m_pView->OnHostCreated();
}

void ZelDisplaySystemHost::InitializeGL()
{
    ZelViewRenderer* pRenderer = ZelViewRenderer::ForDrawing();
    // The ready flag lives in the renderer, so a second host skips the loader once it has
    // succeeded. A failure is only printed, and the view is still initialised below.
    if (pRenderer != nullptr && !pRenderer->ExtensionsReady())
    {
        std::string strError;
        if (pRenderer->InitializeExtensions(strError))
            pRenderer->SetExtensionsReady(true);
        else
            ZelPrintf(ZelSysApp::Instance(), "<error> GLEW initialization failed: %s\n", strError.c_str());
    }
    if (m_pView == nullptr)
        return;
    m_pView->InitializeGL();
    m_pView->LoadDisplayResources();
}

void ZelDisplaySystemHost::Resize(int32_t nWidth, int32_t nHeight)
{
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    if (m_pView != nullptr)
        m_pView->Resize(nWidth, nHeight);
}

int ZelDisplaySystemHost::Paint()
{
    // Returns 0 before the viewport or the renderer is touched, so a held frame stays as it is.
    if (m_pView == nullptr || m_pView->HoldsFrame())
        return 0;
    int nPass = 0;
    while (nPass < kMaxPasses)
    {
        ++nPass;
        // Set again on each pass, so a viewport changed by the previous Draw does not carry over
        // into the next one.
        ZelSetViewportOffset(0, 0, m_nWidth, m_nHeight, m_nWidth, m_nHeight);
        ZelViewRenderer* pRenderer = ZelViewRenderer::ForDrawing();
        if (pRenderer != nullptr)
        {
            ZelViewRenderer::FrameStart frame;
            frame.m_nWidth = m_nWidth;
            frame.m_nHeight = m_nHeight;
            // Background colour and clear mask are asked for only when the frame is cleared;
            // otherwise the FrameStart defaults stand.
            frame.m_bClear = !m_pView->SkipsFrameClear();
            if (frame.m_bClear)
            {
                frame.m_clearColor = m_pView->GetBackgroundColor();
                frame.m_uiClearMask = m_pView->GetClearMask();
            }
            pRenderer->StartFrame(frame);
        }
        m_pView->Draw();
        // Asked after Draw, because the view decides during a pass whether it needs another. A
        // view that still wants one after the fifth pass ends the loop, gets the message below and
        // 5 is returned.
        if (!m_pView->NeedsAnotherPass())
            return nPass;
    }
    ZelPrintf(ZelSysApp::Instance(), "<error>INTERNAL ERROR:  Draw bailed out after %d attemps\n", nPass);
    return nPass;
}

void ZelDisplaySystemHost::StoreAndSendButtons(float fX, float fY, unsigned uButtons)
{
    const bool abBefore[3] = {m_mouse.IsButtonDown(0), m_mouse.IsButtonDown(1), m_mouse.IsButtonDown(2)};
    const bool abAfter[3] = {(uButtons & kLeft) != 0, (uButtons & kMiddle) != 0, (uButtons & kRight) != 0};
    // Toolkit y grows downwards and view y upwards: with a height of 600, y 10 becomes 590. All
    // three buttons are also stored before anything is sent, so each callback sees the complete
    // new state.
    m_mouse.SetPosition(fX, static_cast<float>(m_nHeight) - fY);
    for (int i = 0; i < 3; ++i)
        m_mouse.SetButton(i, abAfter[i]);
    if (m_pView == nullptr)
        return;
    // Going from kLeft to kRight in one event sends a release of button 0, then a press of button
    // 2. The current button is set first so that the view can tell which one changed.
    for (int i = 0; i < 3; ++i)
    {
        if (abBefore[i] == abAfter[i])
            continue;
        m_mouse.SetCurrentButton(i);
        if (abAfter[i])
            m_pView->OnMousePress(m_mouse);
        else
            m_pView->OnMouseRelease(m_mouse);
    }
}

void ZelDisplaySystemHost::OnPressOrRelease(float fX, float fY, unsigned uButtons)
{
    StoreAndSendButtons(fX, fY, uButtons);
    // Motion after a press counts from the press.
    m_mouse.GetPosition(m_fLastX, m_fLastY);
    m_bHaveLast = true;
}

void ZelDisplaySystemHost::OnMove(float fX, float fY, unsigned uButtons)
{
    // Button changes that arrive with a motion event are sent first, so the view sees the press or
    // release before the movement.
    StoreAndSendButtons(fX, fY, uButtons);
    float fPosX = 0.0f;
    float fPosY = 0.0f;
    m_mouse.GetPosition(fPosX, fPosY);
    // Taking the current position as the reference makes both deltas zero, so this event ends at
    // the test below and the view gets no jump.
    if (!m_bHaveLast || m_bRebase)
    {
        // The first known position, or one the view moved the cursor to.
        m_fLastX = fPosX;
        m_fLastY = fPosY;
        m_bHaveLast = true;
        m_bRebase = false;
    }
    const float fDx = fPosX - m_fLastX;
    const float fDy = fPosY - m_fLastY;
    if (fDx == 0.0f && fDy == 0.0f)
        return;
    // Moved up before the view is called, so each delta covers only the step since the last event.
    // With height 600, going from y 10 to y 12 gives fDy -2.
    m_fLastX = fPosX;
    m_fLastY = fPosY;
    if (m_pView == nullptr)
        return;

    bool bResync = false;
    const bool bChanged = m_pView->OnMouseMove(m_mouse, fDx, fDy, bResync);
    m_bRebase = bResync;
    if (!bChanged)
        return;
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (pApp == nullptr)
        return;
    if (m_eRefresh == RefreshKind::ViewUpdate)
        pApp->RequestViewUpdate();
    else if (HostServices* pHost = pApp->GetTreeModelHost())
        pHost->RequestEditorRedraw(false);
}

void ZelDisplaySystemHost::OnDoubleClick(float fX, float fY, unsigned uButtons, Button eButton)
{
    int32_t nButton = ZelMouseState::kNoButton;
    switch (eButton)
    {
    case Button::Left:
        nButton = 0;
        break;
    case Button::Middle:
        nButton = 1;
        break;
    case Button::Right:
        nButton = 2;
        break;
    case Button::Other:
        break;
    }
    // The buttons are stored without sending a press. After a left double-click the bit is already
    // set, so letting go sends OnMouseRelease for button 0.
    m_mouse.SetCurrentButton(nButton);
    m_mouse.SetPosition(fX, static_cast<float>(m_nHeight) - fY);
    m_mouse.SetButton(0, (uButtons & kLeft) != 0);
    m_mouse.SetButton(1, (uButtons & kMiddle) != 0);
    m_mouse.SetButton(2, (uButtons & kRight) != 0);
    if (m_pView != nullptr)
        m_pView->OnMouseDoubleClick(m_mouse);
}

void ZelDisplaySystemHost::OnWheel(int32_t nDelta)
{
    // The wheel reports as button 1, the index of the middle button; position and held buttons
    // stay as the last event left them.
    m_mouse.SetCurrentButton(1);
    if (m_pView != nullptr)
        m_pView->OnMouseWheel(m_mouse, nDelta);
}

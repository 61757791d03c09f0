// The hosted tree window's View menu entries and its view's GL context, as
// the main window asks for them.
#include "treewindow/ui/CTreeWindowHosting.h"

#include "treewindow/ui/CTreeWindow.h"
#include "treewindow/ui/CTreeWindowViewWidget.h"
#include "view/ui/CDisplaySystemWidget.h"

// Each entry maps to one toggle. The switch has no default, so a value outside these cases changes
// nothing.
void CTreeWindowHosting::ToggleViewItem(ViewItem eItem)
{
    switch (eItem)
    {
    case ViewItem::Overlay:
        m_window.GetDisplayToggles().ToggleOverlay();
        break;
    case ViewItem::Light:
        m_window.GetDisplayToggles().ToggleLight();
        break;
    case ViewItem::AxisIndicator:
        m_window.GetDisplayToggles().ToggleAxisIndicator();
        break;
    case ViewItem::HeightIndicator:
        m_window.GetDisplayToggles().ToggleHeightIndicator();
        break;
    case ViewItem::GroundShadow:
        m_window.GetDisplayToggles().ToggleGroundShadow();
        break;
    case ViewItem::Grid:
        m_window.GetDisplayToggles().ToggleGrid();
        break;
    }
}

bool CTreeWindowHosting::IsViewItemShown(ViewItem eItem) const
{
    switch (eItem)
    {
    case ViewItem::Overlay:
        // The overlay state is read from the window itself, while the other five items ask the
        // display toggles that also flip them.
        return m_window.IsOverlayShown();
    case ViewItem::Light:
        return m_window.GetDisplayToggles().IsLightShown();
    case ViewItem::AxisIndicator:
        return m_window.GetDisplayToggles().IsAxisIndicatorShown();
    case ViewItem::HeightIndicator:
        return m_window.GetDisplayToggles().IsHeightIndicatorShown();
    case ViewItem::GroundShadow:
        return m_window.GetDisplayToggles().IsGroundShadowShown();
    case ViewItem::Grid:
        return m_window.GetDisplayToggles().IsGridShown();
    }
    // Reached only for a value that matches no case; such an item counts as not shown.
    return false;
}

void CTreeWindowHosting::ToggleExtras()
{
    m_window.GetDisplayToggles().SlotToggleExtras(true);
}

// Makes the same test as MakeViewCurrentForShot() but prints nothing on failure, so the caller has
// to check the result before issuing GL calls.
bool CTreeWindowHosting::MakeViewCurrent()
{
    CDisplaySystemWidget* pView = m_pView != nullptr ? m_pView->GetGLWidget() : nullptr;
    // A view that exists may still lack a context: isValid() turns true only once the widget has
    // set up its GL resources, which Qt does when it is first shown.
    if (pView == nullptr || !pView->isValid())
        return false;
    pView->makeCurrent();
    return true;
}

void CTreeWindowHosting::SwapViewBuffers()
{
    // The widget composes its frame buffer into the window on its own; a
    // repaint is what puts the frame drawn last on the screen.
    if (CDisplaySystemWidget* pView = m_pView != nullptr ? m_pView->GetGLWidget() : nullptr)
        pView->update();
}

int CTreeWindowHosting::GetSwapCountdown() const
{
    const CDisplaySystemWidget* pView = m_pView != nullptr ? m_pView->GetGLWidget() : nullptr;
    // -2 is the answer when there is no view to ask; otherwise the number is the widget's own
    // counter.
    return pView != nullptr ? pView->GetPaintsBeforeSwap() : -2;
}

void CTreeWindowHosting::SetSwapCountdown(int nPaints)
{
    // The count is stored in the widget and not here. Without a view the request is dropped, and
    // GetSwapCountdown() goes on returning -2.
    if (CDisplaySystemWidget* pView = m_pView != nullptr ? m_pView->GetGLWidget() : nullptr)
        pView->SetPaintsBeforeSwap(nPaints);
}

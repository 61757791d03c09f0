#include "treewindow/ui/CTreeWindowSequenceRenderer.h"

#include "treewindow/ui/CTreeWindow.h"

#include <string>

bool CTreeWindowSequenceRenderer::AskSequence(unsigned int uiFrames, Options& options)
{
    // The window's export dialog with its sequence box, then the save dialog.
    if (!m_window.GetShots().ShowExportDialog(options.m_strPath, false, uiFrames, false) || options.m_strPath.empty())
        return false;
    options.m_fFrameRate = static_cast<float>(m_window.GetShots().GetScreenshotFrameRate());
    options.m_bIncludeWind = m_window.GetShots().GetScreenshotIncludeWind();
    return true;
}

void CTreeWindowSequenceRenderer::RenderFrame(const std::string& strPath)
{
    // The window's off-screen renderer at the dialog's size; it reports a
    // failed write itself.
    m_window.GetShots().RenderScreenshot(strPath, false, 0, false);
}

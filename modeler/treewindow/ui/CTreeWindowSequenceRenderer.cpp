#include "treewindow/ui/CTreeWindowSequenceRenderer.h"

#include "shell/TreeWindowShell.h"
#include "treewindow/ui/CTreeWindow.h"
#include "view/ui/CDisplaySystemWidget.h"

#include <QImage>
#include <QString>

#include <string>

namespace
{
const char* const kImageFilter =
    "Images (*.jpg *.png *.bmp *.tif);;JPEG (*.jpg);;PNG (*.png);;Bitmap (*.bmp);;TIFF (*.tif);;All (*.*)";
}

CTreeWindowSequenceRenderer::CTreeWindowSequenceRenderer(CTreeWindow& window, CTreeWindowShell* pShell,
                                                         std::function<CDisplaySystemWidget*()> fnView)
    : m_window(window), m_pShell(pShell), m_fnView(std::move(fnView))
{
}

bool CTreeWindowSequenceRenderer::AskSequence(unsigned int uiFrames, Options& options)
{
    (void)uiFrames;
    if (m_pShell == nullptr)
        return false;
    // The model's name with the picture's extension.
    std::string strStart = m_window.GetFileName();
    const size_t nSlash = strStart.find_last_of("/\\");
    const size_t nDot = strStart.find_last_of('.');
    if (nDot != std::string::npos && (nSlash == std::string::npos || nDot > nSlash))
        strStart.erase(nDot);
    if (!strStart.empty())
        strStart += ".jpg";
    options.m_strPath = m_pShell->GetSaveFileName("Save screenshot", kImageFilter, strStart);
    options.m_fFrameRate = static_cast<float>(m_window.GetScreenshotFrameRate());
    options.m_bIncludeWind = m_window.GetScreenshotIncludeWind();
    return !options.m_strPath.empty();
}

void CTreeWindowSequenceRenderer::RenderFrame(const std::string& strPath)
{
    CDisplaySystemWidget* pView = m_fnView ? m_fnView() : nullptr;
    // Draws the frame as it stands and reads it back.
    const QImage image = pView != nullptr ? pView->grabFramebuffer() : QImage();
    if (image.isNull() || !image.save(QString::fromLocal8Bit(strPath.c_str())))
        m_window.ReportError(("The image [" + strPath + "] could not be written.\n").c_str());
}

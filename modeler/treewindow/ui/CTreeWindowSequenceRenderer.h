#pragma once

#include "shell/SequenceRenderer.h"

#include <functional>

class CDisplaySystemWidget;
class CTreeWindow;
class CTreeWindowShell;

// A tree window's image sequences: the file is asked through the main
// window's save dialog, and each frame is the view's framebuffer as drawn,
// written in the format of the file's extension.
class CTreeWindowSequenceRenderer : public SequenceRenderer
{
public:
    // fnView: the window's GL widget, null while it has none.
    CTreeWindowSequenceRenderer(CTreeWindow& window, CTreeWindowShell* pShell,
                                std::function<CDisplaySystemWidget*()> fnView);

    bool AskSequence(unsigned int uiFrames, Options& options) override;
    void RenderFrame(const std::string& strPath) override;

private:
    CTreeWindow& m_window;
    CTreeWindowShell* m_pShell; // not owned
    std::function<CDisplaySystemWidget*()> m_fnView;
};

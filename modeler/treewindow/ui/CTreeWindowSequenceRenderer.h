#pragma once

#include "shell/SequenceRenderer.h"

class CTreeWindow;

// A tree window's image sequences: the options through the window's export
// dialog with its sequence box and the file through the save dialog; each
// frame is rendered off screen at the chosen size and written in the format
// of the file's extension.
class CTreeWindowSequenceRenderer : public SequenceRenderer
{
public:
    explicit CTreeWindowSequenceRenderer(CTreeWindow& window) : m_window(window) {}

    bool AskSequence(unsigned int uiFrames, Options& options) override;
    void RenderFrame(const std::string& strPath) override;

private:
    CTreeWindow& m_window;
};

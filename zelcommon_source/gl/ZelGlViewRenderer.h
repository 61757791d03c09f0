#pragma once

#include "ZelViewRenderer.h"

// The view host's GL calls on the current compatibility-profile context.
class ZelGlViewRenderer : public ZelViewRenderer
{
public:
    bool InitializeExtensions(std::string& strError) override;
    void SetViewport(int x, int y, int nWidth, int nHeight) override;
    void ClearFrame(const ZelRgba& color, uint32_t uiMask) override;
    void SetCurrentColor(const ZelRgba& color) override;
};

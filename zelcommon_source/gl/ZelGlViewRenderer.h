#pragma once

#include "ZelViewRenderer.h"

// The view host's GL calls on the current compatibility-profile context.
class ZelGlViewRenderer : public ZelViewRenderer
{
public:
    bool InitializeExtensions(std::string& strError) override;
    void StartFrame(const FrameStart& frame) override;
};

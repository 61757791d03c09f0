#pragma once

#include "node/RenderBatchRenderer.h"

// The OpenGL implementation of the render-batch renderer. Needs GLEW
// initialised on a current context before any batch uploads or draws.
class GlRenderBatchRenderer : public RenderBatchRenderer
{
public:
    UploadResult Upload(Target eTarget, unsigned int uiName, const void* pBytes, std::size_t nBytes) override;
    void DeleteBuffer(unsigned int uiName) override;
    void Draw(const DrawCall& call) override;
};

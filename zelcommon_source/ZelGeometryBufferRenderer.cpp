#include "ZelGeometryBufferRenderer.h"

namespace
{
ZelGeometryBufferRenderer* s_pRenderer = nullptr;
}

ZelGeometryBufferRenderer::~ZelGeometryBufferRenderer()
{
    if (s_pRenderer == this)
        s_pRenderer = nullptr;
}

void ZelGeometryBufferRenderer::Install(ZelGeometryBufferRenderer* pRenderer)
{
    s_pRenderer = pRenderer;
}

ZelGeometryBufferRenderer* ZelGeometryBufferRenderer::Get()
{
    return s_pRenderer;
}

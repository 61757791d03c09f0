#include "node/RenderBatchRenderer.h"

namespace
{
RenderBatchRenderer* s_pRenderer = nullptr;
}

RenderBatchRenderer::~RenderBatchRenderer()
{
    if (s_pRenderer == this)
        s_pRenderer = nullptr;
}

void RenderBatchRenderer::Install(RenderBatchRenderer* pRenderer)
{
    s_pRenderer = pRenderer;
}

RenderBatchRenderer* RenderBatchRenderer::Get()
{
    return s_pRenderer;
}

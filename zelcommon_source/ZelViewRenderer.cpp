#include "ZelViewRenderer.h"

namespace
{
ZelViewRenderer* s_pRenderer = nullptr;
}

ZelViewRenderer::~ZelViewRenderer()
{
    if (s_pRenderer == this)
        s_pRenderer = nullptr;
}

void ZelViewRenderer::Install(ZelViewRenderer* pRenderer)
{
    s_pRenderer = pRenderer;
}

ZelViewRenderer* ZelViewRenderer::Get()
{
    return s_pRenderer;
}

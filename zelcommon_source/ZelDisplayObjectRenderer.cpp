#include "ZelDisplayObjectRenderer.h"

namespace
{
ZelDisplayObjectRenderer* s_pRenderer = nullptr;
}

ZelDisplayObjectRenderer::~ZelDisplayObjectRenderer()
{
    if (s_pRenderer == this)
        s_pRenderer = nullptr;
}

void ZelDisplayObjectRenderer::Install(ZelDisplayObjectRenderer* pRenderer)
{
    s_pRenderer = pRenderer;
}

ZelDisplayObjectRenderer* ZelDisplayObjectRenderer::Get()
{
    return s_pRenderer;
}

#include "ZelGridRenderer.h"

namespace
{
ZelGridRenderer* s_pRenderer = nullptr;
}

ZelGridRenderer::~ZelGridRenderer()
{
    if (s_pRenderer == this)
        s_pRenderer = nullptr;
}

void ZelGridRenderer::Install(ZelGridRenderer* pRenderer)
{
    s_pRenderer = pRenderer;
}

ZelGridRenderer* ZelGridRenderer::Get()
{
    return s_pRenderer;
}

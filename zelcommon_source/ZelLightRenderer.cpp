#include "ZelLightRenderer.h"

namespace
{
ZelLightRenderer* s_pRenderer = nullptr;
}

ZelLightRenderer::~ZelLightRenderer()
{
    if (s_pRenderer == this)
        s_pRenderer = nullptr;
}

void ZelLightRenderer::Install(ZelLightRenderer* pRenderer)
{
    s_pRenderer = pRenderer;
}

ZelLightRenderer* ZelLightRenderer::Get()
{
    return s_pRenderer;
}

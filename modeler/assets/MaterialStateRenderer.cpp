/*
 * Holds one installed renderer as an unowned pointer; destroying that renderer clears it, so Get
 * does not hand out a dangling pointer.
 */
#include "assets/MaterialStateRenderer.h"

namespace
{
MaterialStateRenderer* s_pRenderer = nullptr;
} // namespace

MaterialStateRenderer::~MaterialStateRenderer()
{
    if (s_pRenderer == this)
        s_pRenderer = nullptr;
}

void MaterialStateRenderer::Install(MaterialStateRenderer* pRenderer)
{
    s_pRenderer = pRenderer;
}

MaterialStateRenderer* MaterialStateRenderer::Get()
{
    return s_pRenderer;
}

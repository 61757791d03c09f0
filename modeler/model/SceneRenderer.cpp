/*
 * Holds a plain pointer to the installed renderer without owning it; destroying that renderer
 * clears it, so Get returns null.
 */
#include "model/SceneRenderer.h"

namespace
{
SceneRenderer* s_pRenderer = nullptr;
} // namespace

SceneRenderer::~SceneRenderer()
{
    if (s_pRenderer == this)
        s_pRenderer = nullptr;
}

void SceneRenderer::Install(SceneRenderer* pRenderer)
{
    s_pRenderer = pRenderer;
}

SceneRenderer* SceneRenderer::Get()
{
    return s_pRenderer;
}

/*
 * Keeps one process-wide renderer pointer, which is not owned and stays null until Install.
 */
#include "node/OverlayRenderer.h"

namespace
{
OverlayRenderer* s_pRenderer = nullptr;
} // namespace

OverlayRenderer::~OverlayRenderer() = default;

void OverlayRenderer::Install(OverlayRenderer* pRenderer)
{
    s_pRenderer = pRenderer;
}

OverlayRenderer* OverlayRenderer::Get()
{
    return s_pRenderer;
}

#include "node/NodeDrawRenderer.h"

namespace
{
NodeDrawRenderer* s_pRenderer = nullptr;
}

NodeDrawRenderer::~NodeDrawRenderer()
{
    if (s_pRenderer == this)
        s_pRenderer = nullptr;
}

void NodeDrawRenderer::Install(NodeDrawRenderer* pRenderer)
{
    s_pRenderer = pRenderer;
}

NodeDrawRenderer* NodeDrawRenderer::Get()
{
    return s_pRenderer;
}

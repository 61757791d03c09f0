#pragma once

#include "node/NodeSkin.h"
#include "node/RenderBatch.h"

#include <cstdint>
#include <memory>

// One level of detail of a mesh force's mesh: the skin in the force's local
// space (scaled, not placed) and the batch it is drawn from.
struct SForceMeshLod
{
    std::unique_ptr<RenderBatch> m_pRenderBatch;
    NodeSkin m_cSkin;
    std::uint32_t m_uiNumVertices = 0;
    int m_nNumTriangles = 0;
};

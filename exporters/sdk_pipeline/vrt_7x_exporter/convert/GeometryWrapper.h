#pragma once

#include "raw/RawGeometry.h"

namespace Verdaxion
{

// Kinds of geometry as the draw calls tell them apart (caps are drawn as
// fronds).
enum EDrawGeometryKind
{
    DRAW_GEOMETRY_BRANCH = 1,
    DRAW_GEOMETRY_FROND_OR_CAP = 2,
    DRAW_GEOMETRY_FACING_LEAF = 4,
    DRAW_GEOMETRY_LEAF = 5,
    DRAW_GEOMETRY_RIGID_MESH = 6
};

// One raw geometry item taking part in a draw call.
struct SGeometryWrapper
{
    int                                 m_nKind = DRAW_GEOMETRY_BRANCH;     // EDrawGeometryKind
    const VerdaxionExporter::SGeometry* m_pGeometry = nullptr;              // not owned
    // Vertices the draw call held before this item's were added; set when
    // the draw call is built.
    int                                 m_nVertexOffset = 0;
};

} // namespace Verdaxion

#pragma once

// The solid geometry passes of the render batches. Each node kind adds its
// own skins in the passes it draws in (NodeDrawing::AddGeometry); the leaf passes
// come in two variants (wind groups 1 and 2).
enum class GeometryPass
{
    Branch,
    SubDiv,
    Cap,
    SubDivCap,
    Frond,
    LeafMesh,
    FacingLeaf,
    Zone,
    Proxy
};

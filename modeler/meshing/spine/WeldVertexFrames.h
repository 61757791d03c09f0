#pragma once

struct NodeSkinVertex;

// Gives two skin vertices that meet at a seam one frame: the normalised
// averages of their normals, binormals and tangents (a zero average stays
// zero).
void WeldVertexFrames(NodeSkinVertex& a, NodeSkinVertex& b);

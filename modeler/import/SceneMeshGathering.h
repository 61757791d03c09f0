#pragma once

#include <cstdint>

struct SImportedScene;
struct SMeshLod;

// Appends the meshes of the node's subtree (node first, then its children in
// order, depth first) to the level as one welded triangle list per node: the
// node's meshes are placed by its global transform at the time and its
// geometric offset, their normals turned by that offset's rotation alone
// (not renormalised), and corners equal in position, normal, both texture
// coordinate sets and colour share one vertex. A node's vertices come out in
// MeshVertexLess order after those the level already holds; its triangles
// keep the file's corner order. Colour is (1, 1, 1); a mesh without normals
// or texture coordinates gets zeros there. Only nodes whose attribute is a
// mesh add geometry. A triangle naming a missing point is skipped with a
// warning. Before placing, each mesh's points are deformed to the time by
// its vertex cache, or by its blend shapes (curves of the animation stack
// nLayer; none for -1) and skins.
void GatherNodeMeshes(const SImportedScene& scene, int nNode, int64_t llTime, int nLayer, SMeshLod& lod);

#pragma once

#include "ZelAffineMatrix.h"
#include "ZelVector3d.h"

#include <cstdint>
#include <vector>

struct SImportedScene;
struct SSceneCluster;
struct SSceneMesh;

// Deformation of an imported mesh's points (a working copy in the mesh's
// own space) to a time in ticks. The records are read, never changed.

// Positions from the mesh's first vertex cache: only a cache of positions
// with one triple per point; otherwise, or when it cannot be read, the
// points stay.
void ApplyVertexCache(const SSceneMesh& mesh, int64_t llTime, std::vector<ZelVector3d>& points);

// Adds the influence of every blend shape channel whose curve on the layer
// (an animation stack index) gives a weight in (0, last full weight]. All
// influences are taken against the incoming points, so they add up. With
// several targets the two whose full weights bracket the weight are blended.
void ApplyBlendShapes(const SSceneMesh& mesh, int64_t llTime, int nLayer, std::vector<ZelVector3d>& points);

// Skins the points by the mesh's skins. meshGlobal is the mesh node's global
// transform at the time times its geometric offset; nMeshNode is that node.
void ApplySkinDeformers(const SImportedScene& scene, const ZelAffineMatrix& meshGlobal, int nMeshNode,
                        const SSceneMesh& mesh, int64_t llTime, std::vector<ZelVector3d>& points);

// The cluster's transform of a point of the mesh's space from its bind
// position to its position at the time.
ZelAffineMatrix ComputeClusterTransform(const SImportedScene& scene, const ZelAffineMatrix& meshGlobal, int nMeshNode,
                                        const SSceneCluster& cluster, int64_t llTime);

// The mesh's points deformed for gathering: an active vertex cache alone
// when the mesh has one, otherwise blend shapes and then skinning.
std::vector<ZelVector3d> DeformedScenePoints(const SImportedScene& scene, const ZelAffineMatrix& meshGlobal,
                                             int nMeshNode, const SSceneMesh& mesh, int64_t llTime, int nLayer);

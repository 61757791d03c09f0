#pragma once

#include "assets/SMeshAsset.h"

// The tree model's built-in leaf mesh "Simple leaf" (id -3, as the mesh
// option lists name it): one card of two triangles hanging from the origin,
// 1 wide and 1 long, facing +Z, in its first level of detail.
SMeshAsset MakeSimpleLeafMesh();

#pragma once

#include "meshing/spine/SpineMeshInput.h"

class CSpineNode;
struct SpineMeshSettings;

// What the node's mesher reads of the node, its parent and its model for
// one geometry compute, after the node's materials and build flags are set.
// pSurface is the parent's surface for the weld; it is handed on only to a
// welding node with a parent.
SpineMeshInput ReadSpineMeshInput(const CSpineNode& node, const SpineMeshSettings& settings, WeldSurface* pSurface);

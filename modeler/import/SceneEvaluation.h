#pragma once

#include "ZelMatrix4.h"

#include <cstdint>

struct SImportedScene;

// Transforms of an imported scene's nodes at a time (ticks), under the
// scene's current animation stack. Node transforms are composed here only.

// The node's local transform: its steps in order, each replaced by its
// channel's keys where the current stack animates it. Identity for an index
// outside the node list.
ZelMatrix4 EvaluateNodeLocalMatrix(const SImportedScene& scene, int nNode, int64_t llTime);

// The node's global transform: the local transforms from the root down.
ZelMatrix4 EvaluateNodeGlobalMatrix(const SImportedScene& scene, int nNode, int64_t llTime);

// The offset of the node's own geometry (not inherited by its children).
ZelMatrix4 GeometricOffsetMatrix(const SImportedScene& scene, int nNode);

#pragma once

#include "ZelQuaternion.h"
#include "ZelVector3.h"

#include <vector>

struct SSceneVectorKey
{
    double Time = 0.0; // seconds
    ZelVector3 Value;
};

struct SSceneRotationKey
{
    double Time = 0.0; // seconds
    ZelQuaternion Value;
};

// The keys of one animation stack for one transform step of a node: while
// the stack is current the step's matrix is translation x rotation x
// scaling from these keys (linear, rotations spherical). A component without
// keys keeps the step's static value.
struct SSceneChannel
{
    int Step = 0; // index into the node's Steps
    std::vector<SSceneVectorKey> Positions;
    std::vector<SSceneRotationKey> Rotations;
    std::vector<SSceneVectorKey> Scalings;
};

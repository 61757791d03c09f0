#pragma once

// The phases of a whole tree's meshing, in the order the compute runs them.
enum class MeshPhase : int
{
    kSkeleton = 0,
    kResampling,
    kRings,
    kWelding,
    kCaps,
    kFronds,
    kLeaves,
    kSubdivision,
    kBatches,
    kCount
};

// "skeleton", "resampling", ... "batches".
const char* GetMeshPhaseName(MeshPhase ePhase);

#pragma once

#include "generation/EditorPoint.h"

// The three section icons below the Tree generator, in graph units: forces,
// mesh forces, collision objects.
enum SectionIcon
{
    kSectionForces = 0,
    kSectionMeshForces = 1,
    kSectionCollision = 2,
    kSectionCount = 3
};

inline EditorPoint SectionIconPosition(int nSection)
{
    switch (nSection)
    {
    case kSectionForces:
        return EditorPoint(-1.98f, -1.875f);
    case kSectionMeshForces:
        return EditorPoint(1.98f, -1.875f);
    default:
        return EditorPoint(0.0f, -2.5f);
    }
}

// Reach of the icons for hovering and clicking.
constexpr float kSectionIconReach = 0.66f;

#pragma once

#include <cmath>

// A point-like item of the cull octree (in the Modeler, one leaf of the tree).
// The caller owns it; the octree keeps pointers and writes m_bCulled.
struct CullItem
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;
    // Reach: the item enters every cell its sphere touches and meets the
    // items within this distance on every axis. Radius 0 enters no cell.
    float m_fRadius = 0.0f;
    // Output; items culled on entry take no part.
    bool m_bCulled = false;
    // Share threshold of the size test.
    float m_fRatio = 0.0f;
    // Weight in the size test.
    float m_fSize = 0.0f;
    // Never marked culled when set.
    bool m_bKeep = false;
};

// Which item of a pair the closeness rule picked.
enum class CullChoice
{
    kNeither,
    kFirst,
    kSecond
};

// The closeness rule for a pair: when b lies within a's radius on every axis,
// a is picked when its size exceeds its ratio's share of both sizes, else b;
// the picked item is marked culled unless it has keep set.
inline CullChoice CullClosePair(CullItem& a, CullItem& b)
{
    if (!(std::fabs(a.m_fX - b.m_fX) <= a.m_fRadius && std::fabs(a.m_fY - b.m_fY) <= a.m_fRadius &&
          std::fabs(a.m_fZ - b.m_fZ) <= a.m_fRadius))
        return CullChoice::kNeither;
    if (a.m_fSize > (a.m_fSize + b.m_fSize) * a.m_fRatio)
    {
        if (!a.m_bKeep)
            a.m_bCulled = true;
        return CullChoice::kFirst;
    }
    if (!b.m_bKeep)
        b.m_bCulled = true;
    return CullChoice::kSecond;
}

#pragma once

#include <algorithm>

// The texture-coordinate settings of one texture layer of a branch surface
// (base or detail), read fresh from the node's properties.
struct TexCoordSettings
{
    float uTile = 1.0f;
    bool uAbsolute = false; // U repeats a fixed number of times around the ring
    float uOffset = 0.0f;
    bool uClamp = false;    // U maps one texture window onto the ring
    float clampLeft = 0.0f;
    float clampRight = 1.0f;
    float vTile = 1.0f;     // a relative V tile is already divided by the size scalar
    bool vAbsolute = false; // V runs over the branch's parameter, not its length
    float vOffset = 0.0f;   // already negated
    bool vClamp = false;    // V is mapped onto [clampBottom, clampTop]
    float clampBottom = 0.0f;
    float clampTop = 1.0f;
    float twist = 0.0f;

    // V clamped to [0, 1] onto the clamp window, when V is clamped.
    float ClampedV(float v) const
    {
        if (!vClamp)
            return v;
        return clampBottom + std::min(std::max(v, 0.0f), 1.0f) * (clampTop - clampBottom);
    }
};

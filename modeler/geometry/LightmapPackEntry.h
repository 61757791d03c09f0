#pragma once

// The fields of one lightmap layout entry that the layout packer reads and
// writes. The layout table's own entry (key, bounds, skin, scalars ...) keeps
// one of these for the packer.
struct LightmapPackEntry
{
    // In: the requested size in the caller's units. Out: the cell size of the
    // packer's latest attempt, in texels (gutter included).
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    // Set by the packer: the cleaned-up request, the base of every attempt.
    float m_fBaseWidth = 0.0f;
    float m_fBaseHeight = 0.0f;
    // Out: corner and extent in the atlas as fractions of its width (u, du)
    // and height (v, dv).
    float m_fU = 0.0f;
    float m_fV = 0.0f;
    float m_fDu = 0.0f;
    float m_fDv = 0.0f;
};

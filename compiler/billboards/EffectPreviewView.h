#pragma once

#include <cstdint>

// Where the effect preview shows a tree in a w x h widget: the largest
// centred viewport with the ratio of the last LOD's radius R to the first
// LOD's half height, an orthographic volume (-R, R, -half, half, 0.001,
// 2 R + S) and a camera at (0, -S, mid) looking at (0, 0, mid), with
// S = 2 max(half, R).
struct SEffectPreviewView
{
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    float m_fRadius = 0.0f;
    float m_fHalf = 0.0f;
    float m_fMid = 0.0f;
    float m_fDistance = 0.0f; // S

    // False for a tree without a positive, finite radius and half height,
    // which the preview leaves out.
    bool IsUsable() const { return m_nWidth > 0 && m_nHeight > 0; }
};

SEffectPreviewView ComputeEffectPreviewView(int32_t nWidth, int32_t nHeight, float fBottom, float fTop,
                                            float fRadius);

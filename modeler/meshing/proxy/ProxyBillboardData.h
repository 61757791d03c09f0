#pragma once

#include <cstdint>

struct SMeshAsset;

// The billboard images of a run-time tree mesh asset as a proxy draws them:
// one texture rectangle (u, v, width, height) and a rotated flag per image,
// the card size and whether the texture's V runs as stored. It points into
// the asset's run-time model and is valid while the asset is.
struct ProxyBillboardData
{
    int32_t m_nImageCount = 0;
    // Rectangles the data really holds (4 floats and one flag each); may be
    // fewer than the images named.
    int32_t m_nRectangleCount = 0;
    const float* m_pRectangles = nullptr;
    const unsigned char* m_pRotated = nullptr;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fBottom = 0.0f;
    // V kept as stored; else each V becomes 1 - V.
    bool m_bFlipV = false;

    // The card facing a quarter turn around: image trunc(n / 4), at most n - 1.
    int32_t QuarterTurnImage() const;
    // A rectangle exists for the image.
    bool HasRectangle(int32_t nImage) const;
    // Both cards have a rectangle.
    bool IsUsable() const;

    // The billboard data of a mesh asset loaded from a run-time tree; false
    // (data untouched) for any other asset.
    static bool FromMesh(const SMeshAsset& mesh, ProxyBillboardData& data);
};

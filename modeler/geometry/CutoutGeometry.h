#pragma once

#include "geometry/CutoutImage.h"
#include "geometry/SMeshLod.h"
#include "geometry/CutoutPoint.h"
#include "geometry/CutoutSettings.h"

#include <cstdint>
#include <vector>

// Fits a small card around the opaque pixels of an image (alpha in the fourth
// byte of 4-byte pixels, opaque above 10) and builds its mesh. The fitters work
// in the unit square: x = column / width, y = row / height in buffer order.
//
// Single-threaded: an instance must not be used from two threads.
class CutoutGeometry
{
public:
    CutoutGeometry() = default;

    // Keeps a copy of the view; the pixels stay the caller's and must outlive
    // every later Generate.
    void SetImage(const SCutoutImage* pImage);

    // Fits, triangulates and builds the card. An image without pixel data,
    // with other than 4 channels or without an opaque pixel leaves empty
    // points, indices and LOD list (and the area of the previous run).
    void Generate(const CutoutSettings* pSettings);

    // Points in the card square [-1, 1] after Generate, three indices per triangle.
    void GetResult(std::vector<SCutoutPoint>& vPoints, std::vector<int32_t>& vIndices) const;

    // Covered fraction of the image after the last fit.
    float GetArea() const { return m_fArea; }
    // Exactly one LOD after a Generate that found alpha, none otherwise.
    const std::vector<SMeshLod>& GetMesh() const { return m_Mesh; }

    static float ComputeArea(const std::vector<SCutoutPoint>& vPoints, const std::vector<int32_t>& vIndices);

    // Steps of Generate, working in the unit square.
    bool SegmentHitsOpaque(const SCutoutPoint& a, const SCutoutPoint& b) const;
    void FitAdaptive(int32_t nPoints, uint32_t eCenter, float fPivotX, float fPivotY);
    void FitGrid(int32_t nColumns, int32_t nRows, uint32_t eCenter, float fPivotX);

private:
    bool HasPixels() const;
    bool HasOpaquePixel() const;
    bool IsOpaque(int64_t nColumn, int64_t nRow) const;
    float PixelSize() const;
    void SweepGridSide(std::vector<std::vector<SCutoutPoint>>& vRows, bool bLeft, bool bHasCenter,
                       float fCenterX) const;
    void MergeGridPoints();

    SCutoutImage m_Data;
    bool m_bHasImage = false;
    float m_fArea = 0.0f;
    std::vector<SMeshLod> m_Mesh;
    std::vector<SCutoutPoint> m_Points;
    std::vector<int32_t> m_Indices;
};

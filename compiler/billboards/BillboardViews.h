#pragma once

#include "ZelVector2.h"
#include "tree/SCompilerColorSet.h"

#include <array>
#include <cstdint>
#include <vector>

// The numbers of a tree's billboard rendering that need no GL: image sizes,
// view angles, the anti-aliasing jitter and the normal layer's clear alpha.

// Width and height of a billboard render in pixels.
struct SBillboardSize
{
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
};

// The side of a preview render's smaller dimension, and the square a tree
// without radius or height (or with a value that is not finite) renders at.
const int32_t kBillboardPreviewSide = 64;

// The size a billboard image asks for on the atlas page, in tree units per
// billboard distance: (max(2 R, 0.001), max(H, 0.001)) / start.
ZelVector2 BillboardBaseSize(float fRadius, float fHeight, float fBillboardStart);

// The width raised to the next multiple of 4.
int32_t RoundUpToMultipleOf4(int32_t nWidth);
// A final render: the placed size rounded to whole pixels, the width then
// raised to a multiple of 4.
SBillboardSize FinalBillboardSize(const ZelVector2& placedSize);
// A preview render: the smaller of radius and height maps to 64 pixels and
// the other keeps the ratio of radius to height; the width is then raised to
// a multiple of 4. Without a positive, finite radius and height 64 x 64.
SBillboardSize PreviewBillboardSize(float fRadius, float fHeight);

// The angle about the vertical axis (degrees) vertical view i of V is drawn
// at: -90 - i 360 / V.
float BillboardViewAngle(int32_t nView, int32_t nViewCount);

// The 16 anti-aliasing offsets in world units: a spiral with 2.4 radians
// between successive points out to just under half a pixel of a
// width x height render of radius R and height H.
std::array<ZelVector2, 16> BillboardJitter(float fRadius, float fHeight, int32_t nWidth, int32_t nHeight);

// The alpha the normal layer is cleared with: the mean brightness of the
// colour sets' ambient colours rounded to tenths, plus 0.05; 0 without
// colour sets.
float NormalLayerClearAlpha(const std::vector<SCompilerColorSet>& vColorSets);

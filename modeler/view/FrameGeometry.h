#pragma once

#include "ZelBox.h"

// The numbers a 3D view's frame draws with, apart from the GL calls: the
// letterboxed viewport, the background image quad, the fog register, the
// ground shadow's disc and ring and the height ruler's ticks.
namespace FrameGeometry
{
// A rectangle in window pixels: x, y, width, height, origin at the lower left.
struct Rect
{
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// The inner rectangle of a viewport shown at a fixed aspect (width / height)
// and its offset from the viewport's corner; the bars fill the rest. An
// aspect that is not above 0 gives the whole rectangle.
struct Letterbox
{
    Rect m_inner;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
};
Letterbox ComputeLetterbox(const Rect& rect, float fAspect);

// Background image styles.
enum BackgroundStyle
{
    BG_FULL_FRAME = 0,
    BG_LETTERBOX = 1,
    BG_STRETCH = 2,
    BG_NONE = 3
};
// The image quad in viewport pixels (x0, y0, x1, y1); false when nothing is
// drawn (no style, an image without size, a viewport without height).
bool ComputeBackgroundQuad(int nStyle, int nWidth, int nHeight, int nImageWidth, int nImageHeight, float afQuad[4]);

// The fog register: x = (far - 1) x start; y = 1 / ((far - 1) - start x
// (far - 1)) while start < 1, else 0; z = the exponent.
void ComputeFogConstants(float fFar, float fFogStart, float fFogExponent, float afOut[3]);

// The ground shadow about a tree's box: the dark disc of radius e, the ring
// fading out to 3e, n segments.
struct GroundShadow
{
    float m_fCentreX = 0.0f;
    float m_fCentreY = 0.0f;
    float m_fInner = 0.0f;
    float m_fOuter = 0.0f;
    int m_nSegments = 20;
};
GroundShadow ComputeGroundShadow(const ZelBox& bounds);

// Ticks of the height ruler every spacing below the top: k = 1, 2 ... while
// k x spacing < height, at most kMaxHeightTicks. 0 for a spacing that is
// not above 0.
constexpr int kMaxHeightTicks = 10000;
int CountHeightTicks(float fSpacing, float fHeight);

// Size radius of an object: the culling centre and radius from its box
// transformed to where it is drawn; an invalid box gives the origin and 0.
void ComputeBoundingSphere(const ZelBox& box, float afCentre[3], float& fRadius);
} // namespace FrameGeometry

#pragma once

#include "ZelBox.h"
#include "ZelMatrix3.h"
#include "ZelMatrix4.h"
#include "ZelVector3.h"

#include <cstdint>

// Where the shot maker puts a subject: its base at the origin, its growth
// direction (the frame's third axis) along +Y, and a zoom that holds its
// bounds. GL-free, so the framing is tested without a context.
namespace ShotFraming
{
struct Subject
{
    // The turn that brings the growth direction onto +Y (degrees, unit axis).
    float m_fAngle = 0.0f;
    ZelVector3 m_vAxis = ZelVector3(1.0f, 0.0f, 0.0f);
    // The frame turned by that angle.
    ZelMatrix3 m_mFrame;
    // Turn times translation by -base: the view matrix of a fresh subject.
    ZelMatrix4 m_mSubject;
    float m_fZoom = 1.0f;
};

// A frame whose third axis points straight down turns 180 degrees about X
// (the cross product with +Y gives no axis there); an empty or invalid
// bounds box gives zoom 1.
Subject FrameSubject(const ZelVector3& vBase, const ZelMatrix3& mFrame, const ZelBox& bounds);

// The factor FitView applies to the initial zoom, from a picture of the
// subject rendered at that zoom (B, G, R, A rows, bottom row first): the
// covered pixels' top row and widest side from the bottom centre, times
// 1.05, clamped to 0.1 .. 1. A picture with nothing covered gives 1.
float FitFactor(const uint8_t* pBgra, int nWidth, int nHeight);
} // namespace ShotFraming

#pragma once

class ZelImmediateModeBuffer;

// The root node's guide drawing of its ground disc: the ring as separate
// line segments plus one point where the ring crosses the x axis, white with
// the caller's alpha, at height -sink.
class GroundDiscGuide
{
public:
    // Ring segments for a radius: 32 plus the whole tenths of the radius,
    // computed as 32 minus the truncation of radius x -10; 0 for a radius
    // that is not above 0 or not finite; never above kMaxSegments.
    static int SegmentCount(float fRadius);
    // Two vertices and two indices per segment into the line buffer, one
    // vertex and index into the point buffer. Nothing for a radius without
    // segments.
    static void Append(float fRadius, float fSink, float fAlpha, ZelImmediateModeBuffer& lines,
                       ZelImmediateModeBuffer& points);

    // A finer ring adds nothing visible and would only cost memory.
    static constexpr int kMaxSegments = 100000;
};

#pragma once

#include "ZelVector3.h"

#include <cstdint>
#include <vector>

// Operations on 3D polylines shared by hand-drawn nodes, spines and
// subdivision branches: the closest point of a segment, even resampling by
// arc length, and the round trip between a freehand stroke and a piecewise
// cubic Bezier control polygon (3k + 1 points: key, out-handle, in-handle,
// key, ...).
//
// Outputs are replaced, never appended to; an output may be the same vector
// as the input.

// Writes the point of segment a-b nearest to p and returns its distance from
// p. A segment of zero length answers a.
float ClosestPointOnSegment(const ZelVector3& p, const ZelVector3& a, const ZelVector3& b, ZelVector3& closest);

// Replaces the output with nCount points evenly spaced by arc length along the
// input, its first and last points kept (-1: the input's own count). Returns
// the input's total length. Fewer than two input points give an empty output
// and 0; a count of 0 (or below, other than -1) an empty output. A polyline of
// length 0 resamples to its first point repeated.
float ResamplePolyline(const std::vector<ZelVector3>& input, std::vector<ZelVector3>& output, int nCount);

// Replaces the output with nCount points of the Bezier curve over the control
// polygon, evenly spaced in curve parameter (every cubic segment gets an equal
// share whatever its length). Stray points past the last whole segment are
// never read beyond the polygon.
void SampleBezierPolyline(const std::vector<ZelVector3>& control, int nCount, std::vector<ZelVector3>& output);

// Fits a smooth control polygon to a freehand stroke and returns the indices of
// its key points in the stroke resampled to its own point count. Larger
// smoothing (0 and above) gives fewer, smoother keys; the tangent mode picks
// how handles are aimed (0: one-sided tangents, 1: the mean tangent, any other:
// the mean tangent with the shorter neighbouring span); with bStartUpward the
// curve leaves its first point straight up (+z). Fewer than two stroke points
// give an empty polygon and an empty key list.
std::vector<int32_t> FitBezierToPolyline(std::vector<ZelVector3>& output, const std::vector<ZelVector3>& stroke,
                                         float fSmoothing, int nTangentMode, bool bStartUpward);

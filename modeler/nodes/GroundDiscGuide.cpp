/*
 * Builds a ring of line segments and a marker point as indexed vertices, with a segment count that
 * grows with the radius.
 */
#include "nodes/GroundDiscGuide.h"

#include "ZelImmediateModeBuffer.h"

#include <cmath>

namespace
{
const float kTwoPi = 6.28318530717958647692f;

// Colour and the constant attributes the guide programs read, then the vertex.
void Emit(ZelImmediateModeBuffer& buffer, float fAlpha, float fX, float fY, float fZ)
{
    buffer.Color4(1.0f, 1.0f, 1.0f, fAlpha);
    buffer.Normal3(0.0f, 0.0f, 1.0f);
    buffer.TexCoord3(1, 1.0f, 0.0f, 0.0f);
    buffer.TexCoord3(2, 0.0f, 1.0f, 0.0f);
    // Taken before Vertex3 adds the vertex, so the count is the index of the vertex about to be
    // added.
    buffer.AddIndex(buffer.GetVertexCount());
    buffer.Vertex3(fX, fY, fZ);
}
} // namespace

int GroundDiscGuide::SegmentCount(float fRadius)
{
    if (!(fRadius > 0.0f) || !std::isfinite(fRadius))
        return 0;
    // A radius of 2.5 gives 32 + 25 = 57 segments. The limit is compared as a float, because
    // converting a float too large for int is undefined.
    const float fSegments = 32.0f - std::trunc(fRadius * -10.0f);
    return fSegments > static_cast<float>(kMaxSegments) ? kMaxSegments : static_cast<int>(fSegments);
}

void GroundDiscGuide::Append(float fRadius, float fSink, float fAlpha, ZelImmediateModeBuffer& lines,
                             ZelImmediateModeBuffer& points)
{
    const int nSegments = SegmentCount(fRadius);
    if (nSegments == 0)
        return;
    for (int i = 0; i < nSegments; ++i)
    {
        const float fFrom = static_cast<float>(i) / static_cast<float>(nSegments) * kTwoPi;
        // Each segment repeats its neighbour's end point, and the last one ends at a full turn,
        // closing the ring.
        const float fTo = static_cast<float>(i + 1) / static_cast<float>(nSegments) * kTwoPi;
        Emit(lines, fAlpha, fRadius * std::cos(fFrom), fRadius * std::sin(fFrom), -fSink);
        Emit(lines, fAlpha, fRadius * std::cos(fTo), fRadius * std::sin(fTo), -fSink);
    }
    Emit(points, fAlpha, fRadius, 0.0f, -fSink);
}

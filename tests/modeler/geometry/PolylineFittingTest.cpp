/*
 * Checks the polyline and curve helpers against shapes whose answers can be worked out by hand.
 * Resampling spaces points evenly by length and returns the input's length; Bezier sampling spaces
 * them evenly by parameter; fitting picks stroke points as keys, puts two handles between
 * neighbouring keys and returns the key indices. The fitted polygon feeds straight into the
 * sampler, so both rely on the layout key, handle, handle, key. Several output vectors are filled
 * beforehand, which shows that old contents are dropped.
 */
#include "geometry/PolylineFitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Points = std::vector<ZelVector3>;

float Dist(const ZelVector3& a, const ZelVector3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float PathLength(const Points& v)
{
    float f = 0.0f;
    for (size_t i = 1; i < v.size(); ++i)
        f += Dist(v[i], v[i - 1]);
    return f;
}

// Distance from p to the nearest segment of the polyline.
float DistanceToPolyline(const ZelVector3& p, const Points& line)
{
    // Stays infinite for a line of fewer than two points, so a check for a small distance fails
    // instead of passing on nothing.
    float fBest = INFINITY;
    for (size_t i = 1; i < line.size(); ++i)
    {
        ZelVector3 c;
        fBest = std::min(fBest, ClosestPointOnSegment(p, line[i - 1], line[i], c));
    }
    return fBest;
}

void ExpectNear(const ZelVector3& a, const ZelVector3& b, float fTolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, fTolerance);
    EXPECT_NEAR(a.y, b.y, fTolerance);
    EXPECT_NEAR(a.z, b.z, fTolerance);
}

// Point i is i times the step from the origin, multiplied rather than summed so rounding does not
// build up. Tests can thus turn a key index straight into a position.
Points Line(int nCount, const ZelVector3& step)
{
    Points v;
    for (int i = 0; i < nCount; ++i)
        v.emplace_back(step.x * i, step.y * i, step.z * i);
    return v;
}
} // namespace

TEST(ClosestPointOnSegment, EndsFootAndDegenerateSegment)
{
    struct Case
    {
        const char* m_pName;
        ZelVector3 p, a, b, expected;
        float fDistance;
    } cases[] = {
        {"before a", {-2, 1, 0}, {0, 0, 0}, {4, 0, 0}, {0, 0, 0}, std::sqrt(5.0f)},
        {"beyond b", {7, 0, 4}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}, 5.0f},
        {"beside the middle", {1, 3, 0}, {0, 0, 0}, {4, 0, 0}, {1, 0, 0}, 3.0f},
        {"exactly at b", {4, 0, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}, 0.0f},
        {"zero-length segment", {1, 1, 1}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, std::sqrt(3.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        // No expected point is near 99, so a case that leaves the output unwritten fails, the
        // zero-length segment included.
        ZelVector3 closest(99, 99, 99);
        EXPECT_NEAR(ClosestPointOnSegment(c.p, c.a, c.b, closest), c.fDistance, 1e-5f);
        ExpectNear(closest, c.expected);
    }
}

TEST(ResamplePolyline, TooShortInputGivesEmptyOutputAndZero)
{
    Points out{{1, 2, 3}};
    EXPECT_EQ(ResamplePolyline(Points{{5, 5, 5}}, out, 10), 0.0f);
    EXPECT_TRUE(out.empty());
    out.assign(3, ZelVector3());
    EXPECT_EQ(ResamplePolyline(Points{}, out, -1), 0.0f);
    EXPECT_TRUE(out.empty());
}

TEST(ResamplePolyline, TwoPointsToFiveGivesQuarterPoints)
{
    Points out;
    // The length is sqrt(16 + 64 + 16). Five points make four steps, each (1, 2, -1).
    EXPECT_FLOAT_EQ(ResamplePolyline(Points{{0, 0, 0}, {4, 8, -4}}, out, 5), std::sqrt(96.0f));
    ASSERT_EQ(out.size(), 5u);
    for (int j = 0; j < 5; ++j)
        ExpectNear(out[j], ZelVector3(1.0f * j, 2.0f * j, -1.0f * j));
}

// A count of -1 means as many points as came in: five points over a length of 10 give steps of 10
// / 4 = 2.5.
TEST(ResamplePolyline, CountMinusOneKeepsCountAndEvensSpacing)
{
    Points in{{0, 0, 0}, {0.5f, 0, 0}, {4, 0, 0}, {5, 0, 0}, {10, 0, 0}};
    Points out;
    EXPECT_FLOAT_EQ(ResamplePolyline(in, out, -1), 10.0f);
    ASSERT_EQ(out.size(), in.size());
    for (size_t j = 0; j < out.size(); ++j)
        ExpectNear(out[j], ZelVector3(2.5f * j, 0, 0));
}

// The repeat makes a segment of length zero, which must not be divided by. Both paths are 3 + 4 =
// 7 long, so eight points lie 1 apart and the fourth falls right on the repeated corner.
TEST(ResamplePolyline, RepeatedPointResamplesAsIfAbsent)
{
    Points withRepeat{{0, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 4, 0}};
    Points without{{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
    Points a, b;
    EXPECT_FLOAT_EQ(ResamplePolyline(withRepeat, a, 8), ResamplePolyline(without, b, 8));
    ASSERT_EQ(a.size(), b.size());
    for (size_t j = 0; j < a.size(); ++j)
        ExpectNear(a[j], b[j]);
}

// A twelve-point arc resampled densely: the ends are kept exactly, the
// reported length is the input's, every new point lies on the input and the
// even spacing cuts corners by a fraction of a percent at most.
TEST(ResamplePolyline, TwelvePointArcToHundredPoints)
{
    Points in;
    for (int i = 0; i < 12; ++i)
    {
        const float a = 0.25f * static_cast<float>(i);
        in.emplace_back(10.0f * std::cos(a), 10.0f * std::sin(a), 0.7f * static_cast<float>(i));
    }
    const float fInputLength = PathLength(in);
    Points out;
    const float fTotal = ResamplePolyline(in, out, 100);
    ASSERT_EQ(out.size(), 100u);
    EXPECT_NEAR(fTotal, fInputLength, 1e-4f * fInputLength);
    EXPECT_EQ(out.front().x, in.front().x);
    EXPECT_EQ(out.front().y, in.front().y);
    EXPECT_EQ(out.front().z, in.front().z);
    EXPECT_EQ(out.back().x, in.back().x);
    EXPECT_EQ(out.back().y, in.back().y);
    EXPECT_EQ(out.back().z, in.back().z);
    for (const ZelVector3& p : out)
        EXPECT_LT(DistanceToPolyline(p, in), 1e-4f);
    const float fOutLength = PathLength(out);
    EXPECT_LE(fOutLength, fInputLength * (1.0f + 1e-5f));
    EXPECT_GT(fOutLength, fInputLength * 0.995f);
    // Away from the input's corners the new points are one step apart.
    const float fStep = fInputLength / 99.0f;
    // A step across a corner comes out shorter. The arc has ten inner corners and each can shorten
    // at most one of the 99 steps, so about 89 should be even; 80 leaves slack for rounding.
    int nEven = 0;
    for (size_t j = 1; j < out.size(); ++j)
        nEven += std::fabs(Dist(out[j], out[j - 1]) - fStep) < 1e-3f * fStep ? 1 : 0;
    EXPECT_GT(nEven, 80);
}

TEST(ResamplePolyline, SmallCountsAndInPlace)
{
    const Points in{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    Points out;
    ResamplePolyline(in, out, 1);
    ASSERT_EQ(out.size(), 1u);
    ExpectNear(out[0], in.back());

    // Zero and negative counts other than -1 empty the output but still return the length.
    out.assign(4, ZelVector3());
    EXPECT_FLOAT_EQ(ResamplePolyline(in, out, 0), 2.0f);
    EXPECT_TRUE(out.empty());
    EXPECT_FLOAT_EQ(ResamplePolyline(in, out, -7), 2.0f);
    EXPECT_TRUE(out.empty());

    // Input and output are the same vector, so the input must be read before it is overwritten.
    // With steps of 0.5 along a length of 2, point 2 is the corner and point 3 lies halfway up the
    // second leg.
    Points same = in;
    EXPECT_FLOAT_EQ(ResamplePolyline(same, same, 5), 2.0f);
    ASSERT_EQ(same.size(), 5u);
    ExpectNear(same[2], ZelVector3(1, 0, 0));
    ExpectNear(same[3], ZelVector3(1, 0.5f, 0));
}

TEST(ResamplePolyline, LinelessInputRepeatsItsPoint)
{
    Points out;
    EXPECT_EQ(ResamplePolyline(Points(4, ZelVector3(2, 3, 4)), out, 6), 0.0f);
    ASSERT_EQ(out.size(), 6u);
    for (const ZelVector3& p : out)
        ExpectNear(p, ZelVector3(2, 3, 4));
}

TEST(SampleBezierPolyline, EndsAndMidpointOfOneSegment)
{
    const Points poly{{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 2}};
    Points out;
    SampleBezierPolyline(poly, 2, out);
    ASSERT_EQ(out.size(), 2u);
    ExpectNear(out[0], poly[0]);
    ExpectNear(out[1], poly[3]);

    SampleBezierPolyline(poly, 3, out);
    ASSERT_EQ(out.size(), 3u);
    // B(0.5) = (P0 + 3 P1 + 3 P2 + P3) / 8
    ExpectNear(out[1], ZelVector3((0 + 3 + 9 + 4) / 8.0f, (0 + 6 + 6 + 0) / 8.0f, (0 + 0 + 3 + 2) / 8.0f));
}

TEST(SampleBezierPolyline, SegmentsShareTheParameterEvenly)
{
    // Two segments of very different lengths: the middle sample is the
    // shared key whatever the lengths.
    const Points poly{{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
    Points out;
    // Five samples over two segments advance by half a segment each, so sample 1 is at t = 0.5 of
    // the first: (0 + 0.3 + 0.6 + 0.3) / 8 = 0.15.
    SampleBezierPolyline(poly, 5, out);
    ASSERT_EQ(out.size(), 5u);
    ExpectNear(out[0], poly[0]);
    ExpectNear(out[2], poly[3]);
    ExpectNear(out[4], poly[6]);
    ExpectNear(out[1], ZelVector3(0.15f, 0, 0));
}

// Polygons that are not 3k + 1 points long (as a file or a failed edit may
// leave them) are sampled without reading past their end.
TEST(SampleBezierPolyline, MalformedPolygonsStayInBounds)
{
    // Lengths 0 to 9 cover each remainder of 3; 1, 4 and 7 are well formed. A count of 1 has no
    // interval, so a step computed by dividing by count - 1 would not be finite.
    for (int n = 0; n <= 9; ++n)
    {
        SCOPED_TRACE(n);
        Points poly;
        for (int i = 0; i < n; ++i)
            poly.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
        for (int nCount : {0, 1, 2, 3, 11})
        {
            Points out;
            SampleBezierPolyline(poly, nCount, out);
            ASSERT_EQ(out.size(), n == 0 ? 0u : static_cast<size_t>(nCount));
            for (const ZelVector3& p : out)
                EXPECT_TRUE(std::isfinite(p.x));
        }
    }
    Points out;
    SampleBezierPolyline(Points{{1, 2, 3}, {4, 5, 6}}, 3, out);
    ASSERT_EQ(out.size(), 3u);
    ExpectNear(out[2], ZelVector3(1, 2, 3)); // the only key it has
}

TEST(FitBezierToPolyline, ShortStrokeGivesNothing)
{
    Points out{{1, 1, 1}};
    EXPECT_TRUE(FitBezierToPolyline(out, Points{}, 1.0f, 0, false).empty());
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(FitBezierToPolyline(out, Points{{0, 0, 0}}, 1.0f, 0, false).empty());
    EXPECT_TRUE(out.empty());
}

// Straight strokes keep their end keys, cut every two spacings while the
// rest of the stroke is longer than three spacings, with handles along the
// line at a third of each span.
TEST(FitBezierToPolyline, StraightStrokeKeysAndHandles)
{
    // Spacing is counted in points. With 8, a cut needs more than 24 left: 25 points end at index
    // 24 and stay whole, while 26 are cut at 16, where the 9 left end the cutting. With 4, 40
    // points are cut every 8 while more than 12 remain.
    struct Case
    {
        int nPoints;
        float fSmoothing;
        std::vector<int32_t> keys;
    } cases[] = {
        {10, 1.0f, {0, 9}},
        {25, 1.0f, {0, 24}},
        {26, 1.0f, {0, 16, 25}},
        {60, 1.0f, {0, 16, 32, 48, 59}},
        {30, 0.0f, {0, 16, 29}},   // smoothing 0: spacing 8 as well
        {40, 4.0f, {0, 8, 16, 24, 32, 39}}, // spacing 4
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nPoints);
        const Points stroke = Line(c.nPoints, ZelVector3(0.5f, 0.0f, 0.0f));
        for (int nMode : {0, 1, 2})
        {
            Points out;
            const std::vector<int32_t> keys = FitBezierToPolyline(out, stroke, c.fSmoothing, nMode, false);
            EXPECT_EQ(keys, c.keys);
            // Each key but the last is followed by two handles: key l sits at 3l, with its handles
            // at 3l - 1 and 3l + 1.
            ASSERT_EQ(out.size(), 3 * keys.size() - 2);
            for (size_t l = 0; l < keys.size(); ++l)
            {
                const float x = 0.5f * static_cast<float>(keys[l]);
                ExpectNear(out[3 * l], ZelVector3(x, 0, 0), 1e-4f);
                if (l > 0)
                {
                    const float fIn = 0.5f * static_cast<float>(keys[l] - keys[l - 1]);
                    const float fOut = l + 1 < keys.size() ? 0.5f * static_cast<float>(keys[l + 1] - keys[l]) : fIn;
                    // Mode 2 gives both handles of a key the shorter span. For 26 points, key 16
                    // has spans of 8 and 4.5: its handles are both 1.5 long in mode 2, otherwise
                    // 2.67 and 1.5. An end key has one span, so the missing one is copied from it.
                    const float h = (nMode == 2) ? std::min(fIn, fOut) : fIn;
                    ExpectNear(out[3 * l - 1], ZelVector3(x - h * 0.33333f, 0, 0), 1e-4f);
                }
                if (l + 1 < keys.size())
                {
                    const float fOut = 0.5f * static_cast<float>(keys[l + 1] - keys[l]);
                    const float fIn = l > 0 ? 0.5f * static_cast<float>(keys[l] - keys[l - 1]) : fOut;
                    const float h = (nMode == 2) ? std::min(fIn, fOut) : fOut;
                    ExpectNear(out[3 * l + 1], ZelVector3(x + h * 0.33333f, 0, 0), 1e-4f);
                }
            }
        }
    }
}

TEST(FitBezierToPolyline, CornerIsKeptAndCurveFollowsStroke)
{
    Points stroke;
    for (int i = 0; i <= 20; ++i)
        stroke.emplace_back(0.5f * static_cast<float>(i), 0.0f, 0.0f);
    // Starts at 1 so that the corner, index 20, is not stored twice.
    for (int i = 1; i <= 20; ++i)
        stroke.emplace_back(10.0f, 0.5f * static_cast<float>(i), 0.0f);

    Points out;
    const std::vector<int32_t> keys = FitBezierToPolyline(out, stroke, 1.0f, 0, false);
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys.front(), 0);
    EXPECT_EQ(keys.back(), 40);
    bool bCorner = false;
    for (int32_t k : keys)
        bCorner = bCorner || (k >= 18 && k <= 22);
    EXPECT_TRUE(bCorner);
    ASSERT_EQ(out.size(), 3 * keys.size() - 2);

    Points sampled;
    SampleBezierPolyline(out, 200, sampled);
    for (const ZelVector3& p : sampled)
        EXPECT_LT(DistanceToPolyline(p, stroke), 1.5f);
    // The loop above would also pass for a curve that covers just part of the stroke; this asks
    // that it really comes near the corner.
    EXPECT_LT(DistanceToPolyline(ZelVector3(10, 0, 0), sampled), 1.5f);
}

TEST(FitBezierToPolyline, StartUpwardTurnsFirstHandleToPlusZ)
{
    const Points stroke = Line(12, ZelVector3(0.0f, 1.0f, 0.0f));
    Points flat;
    FitBezierToPolyline(flat, stroke, 1.0f, 0, false);
    Points up;
    FitBezierToPolyline(up, stroke, 1.0f, 0, true);
    ASSERT_EQ(up.size(), flat.size());
    // The first handle may change direction but not length. The stroke runs along y, so a handle
    // left unturned is plainly off.
    const float fHandle = Dist(flat[1], flat[0]);
    ExpectNear(up[1], ZelVector3(up[0].x, up[0].y, up[0].z + fHandle));
    for (size_t i = 2; i < up.size(); ++i)
        ExpectNear(up[i], flat[i]);
}

TEST(FitBezierToPolyline, DegenerateInputsStayFinite)
{
    Points out;
    // All points coincide, so there is no direction to normalise; the handles must collapse onto
    // the keys even with the upward start.
    std::vector<int32_t> keys = FitBezierToPolyline(out, Points(5, ZelVector3(1, 2, 3)), 1.0f, 0, true);
    EXPECT_EQ(keys, (std::vector<int32_t>{0, 4}));
    ASSERT_EQ(out.size(), 4u);
    for (const ZelVector3& p : out)
        ExpectNear(p, ZelVector3(1, 2, 3));

    const Points stroke = Line(50, ZelVector3(0.3f, 0.1f, 0.0f));
    // The end keys, the layout and finite values are required here; how many keys lie between is
    // left open.
    for (float fSmoothing : {-1.0f, 1e-12f, 1e12f, NAN})
    {
        SCOPED_TRACE(fSmoothing);
        keys = FitBezierToPolyline(out, stroke, fSmoothing, 1, false);
        ASSERT_GE(keys.size(), 2u);
        EXPECT_EQ(keys.front(), 0);
        EXPECT_EQ(keys.back(), 49);
        ASSERT_EQ(out.size(), 3 * keys.size() - 2);
        for (const ZelVector3& p : out)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}

/*
 * Exercises ZelBezierSpline from its control points to the results drawn from them: evaluation,
 * inverse sampling, random positions and splits into parts of equal weight. The curve builds a
 * table of 1000 entries, an area and cached answers on demand, so many tests edit or assign a
 * curve and then compare it with a newly made one of the same points; a stale cache shows up as a
 * difference. Straight shapes answer without a table until something needs their area. The
 * threaded tests share one curve between OpenMP workers during that first build and compare the
 * results with a serial run or the exact line.
 */
#include "ZelBezierSpline.h"

#include "RandomTable.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

// Returns the curve by value, so each call hands a test an object of its own that nothing has
// evaluated yet.
ZelBezierSpline Preset(int preset)
{
    ZelBezierSpline curve;
    curve.SetPreset(preset);
    return curve;
}

std::vector<float> Grid()
{
    std::vector<float> xs;
    for (int i = 0; i <= 1000; ++i)
        xs.push_back(static_cast<float>(i) / 1000.0f);
    return xs;
}

TEST(ZelBezierSpline, ConstructionIsEmptyAndDirty)
{
    ZelBezierSpline curve;
    EXPECT_TRUE(curve.GetControlPoints().empty());
    EXPECT_TRUE(curve.IsTableDirty());
    EXPECT_TRUE(curve.IsAreaDirty());
    EXPECT_EQ(curve.GetShape(), ZelBezierSpline::ShapeGeneral);
    EXPECT_EQ(curve.GetMinimum(), 0.0f);
    EXPECT_EQ(curve.GetMaximum(), 1.0f);
    EXPECT_EQ(curve.GetArea(), 0.0f);
}

TEST(ZelBezierSpline, StraightShapesEvaluateExactlyWithoutATable)
{
    struct Case
    {
        int preset;
        int shape;
        // A lambda without captures converts to a plain function pointer, which lets each row
        // carry its own exact formula.
        float (*expected)(float);
        float minimum, maximum;
    };
    const Case cases[] = {
        {1, ZelBezierSpline::ShapeConstantOne, [](float) { return 1.0f; }, 1.0f, 1.0f},
        {2, ZelBezierSpline::ShapeConstantZero, [](float) { return 0.0f; }, 0.0f, 0.0f},
        {3, ZelBezierSpline::ShapeRising, [](float x) { return x; }, 0.0f, 1.0f},
        {4, ZelBezierSpline::ShapeFalling, [](float x) { return 1.0f - x; }, 0.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        ZelBezierSpline curve = Preset(c.preset);
        for (float x : Grid())
            ASSERT_EQ(curve.Evaluate(x), c.expected(x)) << "preset " << c.preset << " at " << x;
        EXPECT_EQ(curve.GetShape(), c.shape) << "preset " << c.preset;
        // The empty table shows that the exact answers above came from the recognised shape and
        // not from interpolation, which would need a tolerance.
        EXPECT_TRUE(curve.GetTable().empty()) << "preset " << c.preset;
        EXPECT_EQ(curve.GetMinimum(), c.minimum) << "preset " << c.preset;
        EXPECT_EQ(curve.GetMaximum(), c.maximum) << "preset " << c.preset;
        // Outside [0, 1] the value is the one at the nearer end.
        EXPECT_EQ(curve.Evaluate(-3.0f), c.expected(0.0f));
        EXPECT_EQ(curve.Evaluate(7.0f), c.expected(1.0f));
    }
}

TEST(ZelBezierSpline, RisingShapeIgnoresTheEndPositions)
{
    // The points span only x = 0.2 to 0.7. A line through them would give (0.05 - 0.2) / 0.5 =
    // -0.3 at 0.05, and holding the first point's value would give 0, but a recognised rising
    // shape returns x itself.
    ZelBezierSpline curve;
    curve.AddPoint(0.2f, 0.0f, 1.0f, 1.0f, 0.1f);
    curve.AddPoint(0.7f, 1.0f, 1.0f, 1.0f, 0.1f);
    EXPECT_EQ(curve.Evaluate(0.05f), 0.05f);
    EXPECT_EQ(curve.GetShape(), ZelBezierSpline::ShapeRising);
    for (float x : Grid())
        ASSERT_EQ(curve.Evaluate(x), x);
}

TEST(ZelBezierSpline, GeneralCurvesUseTheTable)
{
    ZelBezierSpline rising = Preset(7);  // 0 to 0.5
    EXPECT_EQ(rising.Evaluate(1.0f), 0.5f);
    EXPECT_EQ(rising.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(rising.GetShape(), ZelBezierSpline::ShapeGeneral);
    ASSERT_EQ(rising.GetTable().size(), 1000u);
    EXPECT_EQ(rising.GetTable()[0].x, 0.0f);
    EXPECT_EQ(rising.GetTable()[999].x, 1.0f);
    EXPECT_FALSE(rising.IsTableDirty());
    // The maximum follows the built table; a new curve reports 1 until then, which would be wrong
    // for a curve ending at 0.5.
    EXPECT_NEAR(rising.GetMaximum(), 0.5f, 1e-6f);

    // The symmetric S-curve crosses the middle at the middle.
    ZelBezierSpline s = Preset(11);
    EXPECT_NEAR(s.Evaluate(0.5f), 0.5f, 2e-3f);
    // The next two checks tell the S-curve from a straight line, which would also pass through the
    // middle.
    EXPECT_LT(s.Evaluate(0.1f), 0.1f);
    EXPECT_GT(s.Evaluate(0.9f), 0.9f);
    // Starting below every possible value lets the first grid point pass. The small slack in the
    // loop allows for rounding between neighbouring interpolated values.
    float previous = -1.0f;
    for (float x : Grid())
    {
        const float y = s.Evaluate(x);
        ASSERT_GE(y, previous - 1e-6f) << x;
        previous = y;
    }
    // NaN fails every comparison, so a plain range check would let it through to the table lookup.
    // It has to give a finite value, the same one as position 0.
    EXPECT_TRUE(std::isfinite(s.Evaluate(std::nanf(""))));
    EXPECT_EQ(s.Evaluate(std::nanf("")), s.Evaluate(0.0f));
}

TEST(ZelBezierSpline, EqualCurvesGetEqualTablesThatTheyOwnApart)
{
    ZelBezierSpline first = Preset(11);
    first.Evaluate(0.5f);
    // Taken as a copy, so the comparison below still has the original values if the first curve's
    // table were changed.
    const std::vector<ZelBezierPoint> table = first.GetTable();

    // A second curve of the same points powers its own table in place; the
    // first curve's and any later one's stay as built.
    ZelBezierSpline powered = Preset(11);
    std::vector<float> out;
    powered.ComputeDistribution(4, out, 2.0f);
    ZelBezierSpline later = Preset(11);
    later.Evaluate(0.5f);
    for (const ZelBezierSpline* pCurve : {&first, &later})
    {
        ASSERT_EQ(pCurve->GetTable().size(), table.size());
        for (size_t i = 0; i < table.size(); ++i)
        {
            EXPECT_EQ(pCurve->GetTable()[i].x, table[i].x) << i;
            EXPECT_EQ(pCurve->GetTable()[i].y, table[i].y) << i;
        }
    }
    // Confirms that the exponent really changed the powered curve's table; without this, the
    // equalities above would prove nothing about separate ownership.
    EXPECT_NE(powered.GetTable()[500].y, table[500].y);

    // Other points, other table: the curve edited after its table was built
    // reads like a new curve of its new points.
    later.SetPreset(9);
    ZelBezierSpline fresh = Preset(9);
    for (float x : Grid())
        ASSERT_EQ(later.Evaluate(x), fresh.Evaluate(x)) << x;
    EXPECT_NE(later.Evaluate(0.2f), first.Evaluate(0.2f));
}

TEST(ZelBezierSpline, OtherCurveIsAdded)
{
    ZelBezierSpline rising = Preset(3);
    ZelBezierSpline one = Preset(1);
    ZelBezierSpline bump = Preset(10);
    // The second curve's value at the same position is added without limiting the sum to 1: 0.3 +
    // 1 = 1.3.
    EXPECT_EQ(rising.Evaluate(0.3f, &one), 1.3f);
    EXPECT_FLOAT_EQ(bump.Evaluate(0.4f, &rising), bump.Evaluate(0.4f) + 0.4f);
}

TEST(ZelBezierSpline, PresetNumbers)
{
    const std::vector<ZelBezierControlPoint> preset1 = Preset(1).GetControlPoints();
    for (int number : {0, 14, 99, -1})
    {
        ZelBezierSpline curve;
        // A point is already present, so the size check below also shows that the preset replaces
        // the points: appending would give three.
        curve.AddPoint(0.3f, 0.3f, 1.0f, 0.0f, 0.0f);
        curve.SetPreset(number);
        ASSERT_EQ(curve.GetControlPoints().size(), 2u) << number;
        EXPECT_EQ(curve.GetControlPoints()[0].y, preset1[0].y) << number;
        EXPECT_EQ(curve.GetControlPoints()[1].y, preset1[1].y) << number;
        EXPECT_EQ(curve.Evaluate(0.4f), 1.0f) << number;
    }

    // Number 0 leaves a curve that already has two points as it is, whereas the one-point curve
    // above received preset 1. The length 0.75 and the tangent checked next are still those of
    // preset 5.
    ZelBezierSpline kept = Preset(5);
    kept.SetPreset(0);
    ASSERT_EQ(kept.GetControlPoints().size(), 2u);
    EXPECT_EQ(kept.GetControlPoints()[1].length, 0.75f);

    // Preset 5's end tangent is stored normalised.
    const ZelBezierControlPoint& end = kept.GetControlPoints()[1];
    // The unnormalised tangent is (0.25, 1), with squared length 0.0625 + 1 = 1.0625, so the
    // stored one is about (0.2425, 0.9701).
    EXPECT_FLOAT_EQ(end.tangentX, 0.25f / std::sqrt(1.0625f));
    EXPECT_FLOAT_EQ(end.tangentY, 1.0f / std::sqrt(1.0625f));

    const size_t counts[13] = {2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 2, 3, 4};
    for (int p = 1; p <= 13; ++p)
    {
        ZelBezierSpline curve = Preset(p);
        EXPECT_EQ(curve.GetControlPoints().size(), counts[p - 1]) << p;
        // The polygon has one start point and three more entries per segment (two handles and the
        // end point), so four control points give 3 * 3 + 1 = 10 entries.
        EXPECT_EQ(curve.GetPolygon().size(), 3 * (counts[p - 1] - 1) + 1) << p;
        EXPECT_TRUE(curve.IsMonotonic(1000)) << p;
    }
}

TEST(ZelBezierSpline, PolygonHoldsBothHandlesOfEverySegment)
{
    ZelBezierSpline curve = Preset(13);
    const std::vector<ZelBezierPoint>& polygon = curve.GetPolygon();
    ASSERT_EQ(polygon.size(), 10u);
    // Entries 0, 3, 6 and 9 are the control points, and the two between each pair are the handles.
    // An inner point has one on either side at equal distance: the point at x = 0.2 has handles at
    // 0.1 and 0.3.
    const float expected[10][2] = {{0, 0},    {0.1f, 0}, {0.1f, 1}, {0.2f, 1}, {0.3f, 1},
                                   {0.7f, 1}, {0.8f, 1}, {0.9f, 1}, {0.9f, 0}, {1, 0}};
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_FLOAT_EQ(polygon[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(polygon[i].y, expected[i][1]) << i;
    }
}

TEST(ZelBezierSpline, IsDefault)
{
    EXPECT_TRUE(Preset(2).IsDefault());
    // A flat line at zero counts as default whatever its handle lengths. The tangent (3, 0) is
    // normalised first, so its length 0.3 means a handle at x = 0.3, not 0.9.
    ZelBezierSpline longHandles;
    longHandles.AddPoint(0, 0, 3, 0, 0.3f);
    longHandles.AddPoint(1, 0, 1, 0, 0.7f);
    EXPECT_TRUE(longHandles.IsDefault());
    EXPECT_FALSE(Preset(3).IsDefault());
    // Preset 13 also starts and ends at zero but rises to 1 in between, so looking at the end
    // points alone would not be enough. A curve without points is not default either.
    EXPECT_FALSE(Preset(13).IsDefault());
    EXPECT_FALSE(ZelBezierSpline().IsDefault());
}

TEST(ZelBezierSpline, EvaluateCurve)
{
    // Fewer than two points form no segment, so the answer is the origin, even for the single
    // point at (0.4, 0.6).
    ZelBezierSpline empty;
    EXPECT_EQ(empty.EvaluateCurve(0.5f).x, 0.0f);
    EXPECT_EQ(empty.EvaluateCurve(0.5f).y, 0.0f);
    ZelBezierSpline single;
    single.AddPoint(0.4f, 0.6f, 1, 0, 0);
    EXPECT_EQ(single.EvaluateCurve(0.5f).x, 0.0f);
    EXPECT_EQ(single.EvaluateCurve(0.5f).y, 0.0f);

    ZelBezierSpline bump = Preset(10);
    EXPECT_EQ(bump.EvaluateCurve(0.5f).x, 0.5f);  // a segment boundary is the control point itself
    EXPECT_EQ(bump.EvaluateCurve(0.5f).y, 1.0f);
    EXPECT_EQ(bump.EvaluateCurve(1.0f).x, 1.0f);
    // The parameter is held to 0 to 1: 5 gives the end of the curve and -5 its start.
    EXPECT_EQ(bump.EvaluateCurve(5.0f).y, 0.0f);
    EXPECT_EQ(bump.EvaluateCurve(-5.0f).x, 0.0f);

    ZelBezierSpline rising = Preset(3);
    EXPECT_FLOAT_EQ(rising.EvaluateCurve(0.5f).x, 0.5f);
    EXPECT_FLOAT_EQ(rising.EvaluateCurve(0.5f).y, 0.5f);
}

TEST(ZelBezierSpline, AssignmentCopiesTheCurve)
{
    ZelBezierSpline source = Preset(9);
    // Builds the table before the assignment. The clear dirty flag on the copy then shows that the
    // table was carried over and need not be built again.
    source.Evaluate(0.5f);
    ZelBezierSpline copy;
    copy = source;
    EXPECT_EQ(copy.GetControlPoints().size(), 3u);
    EXPECT_FALSE(copy.IsTableDirty());
    for (float x : Grid())
        ASSERT_EQ(copy.Evaluate(x), source.Evaluate(x));

    ZelBezierSpline constructed(source);
    EXPECT_EQ(constructed.Evaluate(0.3f), source.Evaluate(0.3f));

    const ZelBezierSpline& sameCopy = copy; // self-assignment through a second name
    copy = sameCopy;
    EXPECT_EQ(copy.GetControlPoints().size(), 3u);

    // A source with a single point is not copied as it stands: the target ends up with two points
    // and the constant value 1.
    ZelBezierSpline lone;
    lone.AddPoint(0.5f, 0.2f, 1, 0, 0);
    copy = lone;
    EXPECT_EQ(copy.GetControlPoints().size(), 2u);
    EXPECT_EQ(copy.Evaluate(0.7f), 1.0f);
}

TEST(ZelBezierSpline, FindValue)
{
    ZelBezierSpline one = Preset(1);
    // The constant 1 never reaches 2, and the answer lies outside the range of positions. For 0.5
    // the curve is already high enough at the start, which gives 0.
    EXPECT_EQ(one.FindValue(2.0f), 2.0f);
    EXPECT_EQ(one.FindValue(0.5f), 0.0f);
    ZelBezierSpline rising = Preset(3);
    EXPECT_NEAR(rising.FindValue(0.5f), 0.5f, 1e-5f);
    ZelBezierSpline zero = Preset(2);
    EXPECT_NEAR(zero.FindValue(0.25f, &rising), 0.25f, 1e-5f);
}

TEST(ZelBezierSpline, SampleInverse)
{
    // A curve without weight has nothing to invert, so the answer is 0 rather than a division by a
    // zero area.
    EXPECT_EQ(Preset(2).SampleInverse(0.5f), 0.0f);

    // Fractions at or beyond the ends are answered directly. Both dirty flags checked below must
    // still be set, since no table or area was needed.
    ZelBezierSpline fresh = Preset(5);
    EXPECT_EQ(fresh.SampleInverse(0.0f), 0.0f);
    EXPECT_EQ(fresh.SampleInverse(-1.0f), 0.0f);
    EXPECT_EQ(fresh.SampleInverse(1.0f), 1.0f);
    EXPECT_TRUE(fresh.IsTableDirty());
    EXPECT_TRUE(fresh.IsAreaDirty());

    ZelBezierSpline one = Preset(1);
    EXPECT_NEAR(one.SampleInverse(0.25f), 0.25f, 2e-3f);
    // The area is a sum over the 1000 table entries, not an integral over 0 to 1, so the constant
    // 1 gives 1000.
    EXPECT_NEAR(one.GetArea(), 1000.0f, 1e-2f);
    // A recognised shape gets a real table once its area is needed.
    EXPECT_EQ(one.GetShape(), ZelBezierSpline::ShapeGeneral);
    EXPECT_EQ(one.GetTable().size(), 1000u);

    ZelBezierSpline rising = Preset(3);
    ZelBezierSpline zero = Preset(2);
    // The added rising curve makes the weight equal to x, whose share up to x is x * x; a quarter
    // of it is reached at x = 0.5.
    EXPECT_NEAR(zero.SampleInverse(0.25f, &rising), 0.5f, 3e-3f);
}

TEST(ZelBezierSpline, RandomPosition)
{
    ZelBezierSpline one = Preset(1);
    // The cursor moves on before the random table is read, and 9999 wraps round to entry 0. The
    // second draw therefore leaves 1 and uses entry 1.
    uint32_t index = 9999;
    ZelBezierPoint point;
    ASSERT_TRUE(one.RandomPosition(index, point));
    EXPECT_EQ(index, 0u);
    EXPECT_NEAR(point.x, 0.548f, 2e-3f);
    EXPECT_GE(point.y, 0.0f);
    EXPECT_LE(point.y, 1.0f);

    ASSERT_TRUE(one.RandomPosition(index, point));
    EXPECT_EQ(index, 1u);
    EXPECT_NEAR(point.x, RandomTable[1], 2e-3f);

    ZelBezierSpline zero = Preset(2);
    index = 42;
    // Recognisable values, to show that a refused draw on a curve without weight changes neither
    // the point nor the cursor.
    point = {0.125f, 0.25f};
    EXPECT_FALSE(zero.RandomPosition(index, point));
    EXPECT_EQ(index, 42u);
    EXPECT_EQ(point.x, 0.125f);

    // With another curve the weights add.
    ZelBezierSpline rising = Preset(3);
    index = 0;
    ASSERT_TRUE(zero.RandomPosition(index, point, &rising));
    EXPECT_EQ(index, 1u);
    // With weight x the share up to x is x * x, so a random number r lands at the square root of
    // r.
    EXPECT_NEAR(point.x, std::sqrt(RandomTable[1]), 3e-3f);
}

// The answers made ahead for every cursor are those of the walk through the
// table, bit for bit (the drawn point's y too), and follow the curve once it
// changes after they were made.
TEST(ZelBezierSpline, PreparedRandomPositionsAnswerAsTheWalk)
{
    struct Case
    {
        const char* pName;
        int nPreset;
        int nEditTo; // 0: no edit after preparing
    };
    const Case cases[] = {
        {"flat one", 1, 0},        {"rising", 3, 0},       {"s-curve", 5, 0},    {"bell", 9, 0},
        {"plateau", 13, 0},        {"falling half", 8, 0}, {"edited to bell", 1, 9},
        {"edited to zero", 3, 2},
    };
    // Compares the stored bits, because a float comparison would treat 0 and -0 as equal. Copying
    // with memcpy reads them without breaking the aliasing rules.
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof(u));
        return u;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        ZelBezierSpline prepared = Preset(c.nPreset);
        prepared.PrepareRandomPositions();
        // An edit after preparing must drop the prepared answers; the walked curve is built
        // directly from the edited preset and never prepared.
        if (c.nEditTo != 0)
            prepared.SetPreset(c.nEditTo);
        ZelBezierSpline walked = Preset(c.nEditTo != 0 ? c.nEditTo : c.nPreset);
        for (uint32_t uiStart = 0; uiStart < RandomTableSize; ++uiStart)
        {
            uint32_t uiA = uiStart;
            uint32_t uiB = uiStart;
            // Both points start with the same values, so they also compare equal when both draws
            // are refused, as after the edit to zero.
            ZelBezierPoint a{-1.0f, -1.0f};
            ZelBezierPoint b{-1.0f, -1.0f};
            const bool bA = prepared.RandomPosition(uiA, a);
            const bool bB = walked.RandomPosition(uiB, b);
            ASSERT_EQ(bA, bB) << "cursor " << uiStart;
            ASSERT_EQ(uiA, uiB) << "cursor " << uiStart;
            ASSERT_EQ(bits(a.x), bits(b.x)) << "cursor " << uiStart;
            ASSERT_EQ(bits(a.y), bits(b.y)) << "cursor " << uiStart;
        }
    }
}

TEST(ZelBezierSpline, ComputeDistribution)
{
    std::vector<float> out;
    ZelBezierSpline one = Preset(1);
    // Four parts have five bounds, and the outer two are exactly 0 and 1 while the inner ones
    // carry the error of the table.
    one.ComputeDistribution(4, out, 1.0f);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out.front(), 0.0f);
    EXPECT_NEAR(out[1], 0.25f, 2e-3f);
    EXPECT_NEAR(out[2], 0.5f, 2e-3f);
    EXPECT_NEAR(out[3], 0.75f, 2e-3f);
    EXPECT_EQ(out.back(), 1.0f);

    ZelBezierSpline squared = Preset(3);
    squared.ComputeDistribution(4, out, 2.0f);
    // The exponent turns x into x * x, whose mean over 0 to 1 is one third, hence about 1000 / 3
    // for the sum. The share up to x is x cubed, so the first quarter ends at the cube root of
    // 0.25, about 0.63.
    EXPECT_NEAR(squared.GetArea(), 1000.0f / 3.0f, 1.0f);
    EXPECT_NEAR(out[1], std::cbrt(0.25f), 5e-3f);
    EXPECT_NEAR(squared.GetTable()[500].y, 0.25f, 1e-3f);

    // Without weight, or with a single part, only the two ends remain. The vector still holds the
    // previous result here, so it must be replaced and not appended to.
    Preset(2).ComputeDistribution(4, out, 1.0f);
    EXPECT_EQ(out, (std::vector<float>{0.0f, 1.0f}));
    Preset(1).ComputeDistribution(1, out, 1.0f);
    EXPECT_EQ(out, (std::vector<float>{0.0f, 1.0f}));
}

class CachedDistribution : public ::testing::Test
{
protected:
    // Computes the split on a new curve, which has nothing cached, as the reference for curves
    // that were edited or assigned. An otherPreset of 0 means no second curve: preset 1 is then
    // only a placeholder and a null pointer is passed.
    static std::vector<float> Fresh(int preset, unsigned count, int otherPreset = 0, bool invert = false)
    {
        ZelBezierSpline curve = Preset(preset);
        ZelBezierSpline other = Preset(otherPreset ? otherPreset : 1);
        std::vector<float> out;
        curve.GetCachedDistribution(count, out, otherPreset ? &other : nullptr, invert);
        return out;
    }
};

TEST_F(CachedDistribution, SplitsTheWeightIntoEqualParts)
{
    EXPECT_EQ(Fresh(10, 1), (std::vector<float>{0.0f, 1.0f}));
    const std::vector<float> quarters = Fresh(1, 4);
    ASSERT_EQ(quarters.size(), 5u);
    EXPECT_NEAR(quarters[2], 0.5f, 2e-3f);
    // The inverted constant 0 weighs like the constant 1.
    EXPECT_EQ(Fresh(2, 4, 0, true), quarters);
    // Inverting the constant 1 leaves no weight, so only the two ends come back.
    EXPECT_EQ(Fresh(1, 4, 0, true), (std::vector<float>{0.0f, 1.0f}));
    // A bump puts its parts closer together around its peak. Low stretches weigh
    // at least 0.01 per entry, more than their share of the area, so a further
    // split lands in the tail before the closing 1.
    const std::vector<float> bump = Fresh(10, 4);
    ASSERT_EQ(bump.size(), 6u);
    EXPECT_EQ(bump.back(), 1.0f);
    EXPECT_NEAR(bump[2], 0.5f, 2e-3f);
    EXPECT_GT(bump[1], 0.25f);
    EXPECT_LT(bump[3], 0.75f);
}

TEST_F(CachedDistribution, ReusedUntilTheCurveIsEdited)
{
    ZelBezierSpline curve;
    // The first two points of a bump that the third AddPoint below completes, which is why the
    // final split can be compared with that of preset 10.
    curve.AddPoint(0, 0, 1, 0, 0.5f);
    curve.AddPoint(0.5f, 1, 1, 0, 0.2f);
    std::vector<float> first;
    curve.GetCachedDistribution(5, first);

    // Changing the table values in place is not an edit: the cached split stays.
    std::vector<float> scratch;
    curve.ComputeDistribution(5, scratch, 4.0f);
    // Makes sure that the exponent 4 really moved the split; otherwise the equality below would
    // hold even without a cache.
    ASSERT_NE(scratch, first);
    std::vector<float> second;
    curve.GetCachedDistribution(5, second);
    EXPECT_EQ(second, first);

    // Adding a control point invalidates it at the next call.
    curve.AddPoint(1, 0, 1, 0, 0.5f);
    std::vector<float> third;
    curve.GetCachedDistribution(5, third);
    EXPECT_EQ(third, Fresh(10, 5));
}

TEST_F(CachedDistribution, NotServedAfterTheAreaWasUpdatedElsewhere)
{
    // The draw after the edit already recomputes the area, so a cache that relied only on the area
    // still being dirty would serve the split of preset 10 for preset 13.
    ZelBezierSpline curve = Preset(10);
    std::vector<float> out;
    curve.GetCachedDistribution(5, out);
    curve.SetPreset(13);
    uint32_t index = 0;
    ZelBezierPoint point;
    curve.RandomPosition(index, point);  // brings the area up to date first
    curve.GetCachedDistribution(5, out);
    EXPECT_EQ(out, Fresh(13, 5));
}

TEST_F(CachedDistribution, NotServedAfterAssignment)
{
    ZelBezierSpline curve = Preset(10);
    std::vector<float> out;
    curve.GetCachedDistribution(5, out);
    ZelBezierSpline replacement = Preset(13);
    // With its area computed beforehand, the replacement has no update pending that could drop the
    // old split, so the assignment itself must prevent its reuse.
    replacement.UpdateArea();
    curve = replacement;
    curve.GetCachedDistribution(5, out);
    EXPECT_EQ(out, Fresh(13, 5));
}

TEST_F(CachedDistribution, FollowsChangesOfTheOtherCurve)
{
    // Edits to the second curve do not pass through the first one, which holds the cached split,
    // so the first must notice them on its own.
    ZelBezierSpline curve = Preset(10);
    ZelBezierSpline other = Preset(3);
    std::vector<float> out;
    curve.GetCachedDistribution(5, out, &other);
    EXPECT_EQ(out, Fresh(10, 5, 3));

    other.SetPreset(4);
    curve.GetCachedDistribution(5, out, &other);
    EXPECT_EQ(out, Fresh(10, 5, 4));
    // Served again on the next call, not the entry from before the change.
    curve.GetCachedDistribution(5, out, &other);
    EXPECT_EQ(out, Fresh(10, 5, 4));

    // The other curve's area brought up to date by someone else first.
    other.SetPreset(3);
    other.UpdateArea();
    curve.GetCachedDistribution(5, out, &other);
    EXPECT_EQ(out, Fresh(10, 5, 3));
}

TEST(ZelBezierSpline, MakeCyclic)
{
    ZelBezierSpline rising = Preset(5);
    ASSERT_TRUE(rising.MakeCyclic());
    ASSERT_EQ(rising.GetControlPoints().size(), 2u);
    // Closing keeps the end at x = 1 and gives it the start's height, tangent and handle length,
    // so that value and direction match across the seam. The reference is taken after the call,
    // which may change the points.
    const ZelBezierControlPoint& end = rising.GetControlPoints()[1];
    EXPECT_EQ(end.x, 1.0f);
    EXPECT_EQ(end.y, 0.0f);
    EXPECT_EQ(end.tangentX, 1.0f);
    EXPECT_EQ(end.tangentY, 0.0f);
    EXPECT_EQ(end.length, 0.5f);
    EXPECT_NEAR(rising.Evaluate(1.0f), rising.Evaluate(0.0f), 1e-6f);

    // The start's tangent points backwards: closing at the end folds, closing at
    // the start with the end's tangent works.
    ZelBezierSpline backwards;
    backwards.AddPoint(0, 0, -1, 0.2f, 0.5f);
    backwards.AddPoint(1, 1, 1, 0, 0.2f);
    ASSERT_TRUE(backwards.MakeCyclic());
    EXPECT_EQ(backwards.GetControlPoints()[0].x, 0.0f);
    EXPECT_EQ(backwards.GetControlPoints()[0].y, 1.0f);
    EXPECT_EQ(backwards.GetControlPoints()[0].tangentX, 1.0f);
    EXPECT_EQ(backwards.GetControlPoints()[1].y, 1.0f);

    // A middle point turning back folds both forms: nothing changes.
    ZelBezierSpline folded;
    folded.AddPoint(0, 0, 1, 0, 0);
    folded.AddPoint(0.5f, 0.5f, -1, 0, 1.0f);
    folded.AddPoint(1, 1, 1, 0, 0);
    // A copy, since MakeCyclic may rework the polygon while trying both forms; after failing it
    // must leave the curve as it was.
    const std::vector<ZelBezierPoint> polygon = folded.GetPolygon();
    EXPECT_FALSE(folded.MakeCyclic());
    ASSERT_EQ(folded.GetPolygon().size(), polygon.size());
    EXPECT_EQ(folded.GetControlPoints()[2].y, 1.0f);

    ZelBezierSpline lone;
    lone.AddPoint(0.5f, 0.5f, 1, 0, 0);
    // A single point has no ends to join, which counts as success and leaves it unchanged.
    EXPECT_TRUE(lone.MakeCyclic());
    EXPECT_EQ(lone.GetControlPoints().size(), 1u);
}

TEST(ZelBezierSpline, IsMonotonic)
{
    EXPECT_TRUE(Preset(3).IsMonotonic(1000));
    EXPECT_FALSE(ZelBezierSpline().IsMonotonic(1000));
    ZelBezierSpline folded;
    folded.AddPoint(0, 0, 1, 0, 0);
    // The tangent points to negative x with length 1, so the handle before this point lies at x =
    // 1.5 and the one after it at -0.5. The curve then runs backwards in x.
    folded.AddPoint(0.5f, 0.5f, -1, 0, 1.0f);
    folded.AddPoint(1, 1, 1, 0, 0);
    EXPECT_FALSE(folded.IsMonotonic(1000));
}

TEST(ZelBezierSpline, DegenerateCurvesStayFinite)
{
    ZelBezierSpline empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    empty.UpdateArea();
    EXPECT_EQ(empty.GetArea(), 0.0f);
    // A lone point forms no segment, yet evaluation must stay finite and a split must still begin
    // at 0 and end at 1.
    ZelBezierSpline single;
    single.AddPoint(0.4f, 0.6f, 1, 0, 0);
    for (float x : Grid())
        ASSERT_TRUE(std::isfinite(single.Evaluate(x))) << x;
    std::vector<float> out;
    single.GetCachedDistribution(3, out);
    EXPECT_EQ(out.front(), 0.0f);
    EXPECT_EQ(out.back(), 1.0f);
}

// Many workers evaluate and sample the same freshly edited curves at once; the
// results must be those of a serial run.
TEST(ZelBezierSplineThreads, ParallelEvaluationMatchesSerial)
{
    const std::vector<float> xs = Grid();
    for (int preset : {5, 6, 9, 10, 12, 13})
    {
        ZelBezierSpline reference = Preset(preset);
        std::vector<float> serial;
        for (float x : xs)
            serial.push_back(reference.Evaluate(x));
        const float serialInverse = reference.SampleInverse(0.3f);
        std::vector<float> serialDistribution;
        reference.GetCachedDistribution(7, serialDistribution);

        for (int trial = 0; trial < 10; ++trial)
        {
            // A new curve for each trial, because the workers can only collide while table, area
            // and cached split are first being built.
            ZelBezierSpline shared = Preset(preset);
            // Sized before the parallel region, so no worker resizes the outer vectors and each
            // writes only to its own element without a lock.
            std::vector<std::vector<float>> results(8);
            std::vector<float> inverses(8);
            std::vector<std::vector<float>> distributions(8);
#pragma omp parallel num_threads(8)
            {
                const int thread = omp_get_thread_num();
                if (thread < 8)
                {
                    for (float x : xs)
                        results[thread].push_back(shared.Evaluate(x));
                    inverses[thread] = shared.SampleInverse(0.3f);
                    shared.GetCachedDistribution(7, distributions[thread]);
                }
            }
            for (int t = 0; t < 8; ++t)
            {
                ASSERT_EQ(results[t], serial) << "preset " << preset << " thread " << t;
                ASSERT_EQ(inverses[t], serialInverse) << "preset " << preset << " thread " << t;
                ASSERT_EQ(distributions[t], serialDistribution) << "preset " << preset << " thread " << t;
            }
        }
    }
}

// A straight shape turns into a table while other workers still evaluate it.
TEST(ZelBezierSplineThreads, ShapeTurningIntoATableWhileEvaluated)
{
    for (int trial = 0; trial < 20; ++trial)
    {
        ZelBezierSpline shared = Preset(3);
        // Lets the curve settle on its rising shape first, so that the workers start from the
        // answer without a table.
        shared.Evaluate(0.5f);
        std::vector<float> worst(8, 0.0f);
#pragma omp parallel num_threads(8)
        {
            const int thread = omp_get_thread_num();
            // Odd workers need the area, which forces a real table, while even ones keep
            // evaluating across the change.
            if (thread % 2 == 1)
            {
                uint32_t index = static_cast<uint32_t>(thread);
                ZelBezierPoint point;
                shared.RandomPosition(index, point);
                shared.UpdateArea();
            }
            else if (thread < 8)
            {
                for (int i = 0; i <= 1000; ++i)
                {
                    const float x = static_cast<float>(i) / 1000.0f;
                    // An answer may come from the exact shape or from the new table, so it only
                    // has to stay within the table's error of x.
                    worst[thread] = std::max(worst[thread], std::fabs(shared.Evaluate(x) - x));
                }
            }
        }
        // Checked after the parallel region, since a failing ASSERT returns from the function and
        // a parallel block must not be left that way. The slots of odd workers stay at 0 and pass.
        for (float w : worst)
            ASSERT_LT(w, 2e-3f);
        EXPECT_EQ(shared.GetShape(), ZelBezierSpline::ShapeGeneral);
    }
}

} // namespace

// A tangent read back from a file (six significant digits) is already a unit
// vector to that precision and is kept as written, so saving it again writes
// the same digits; any other tangent is normalised.
TEST(ZelBezierSplineTangent, FileTangentsAreKeptAsWritten)
{
    // The squares of the first tangent add up to about 1.000001, close enough to 1 to be kept bit
    // for bit. The second, (3, 4), has length 5 and becomes (0.6, 0.8).
    ZelBezierSpline curve;
    curve.AddPoint(0.0f, 1.0f, 0.242536f, -0.970143f, 0.5f);
    curve.AddPoint(1.0f, 0.0f, 3.0f, 4.0f, 0.5f);
    ASSERT_EQ(2u, curve.GetControlPoints().size());
    EXPECT_EQ(0.242536f, curve.GetControlPoints()[0].tangentX);
    EXPECT_EQ(-0.970143f, curve.GetControlPoints()[0].tangentY);
    EXPECT_FLOAT_EQ(0.6f, curve.GetControlPoints()[1].tangentX);
    EXPECT_FLOAT_EQ(0.8f, curve.GetControlPoints()[1].tangentY);
}

/*
 * Resamples polylines by arc length, samples cubic Bezier polygons and fits such a polygon to a
 * stroke. The fit resamples the stroke, measures how far each point strays from nearby chords,
 * takes the strongest strays as keys, thins crowded keys, cuts long gaps and finally sets the
 * handles. Keys are ascending indices into the resampled points, and the first and last point
 * remain keys through every step. Functions that fill a vector copy their input first when it is
 * the same vector, since clearing the output would destroy it.
 */
#include "geometry/PolylineFitting.h"

#include <algorithm>
#include <cmath>

namespace
{
// Keeps spacing arithmetic (key + 2 * spacing, 3 * spacing) far from overflow
// when a tiny smoothing asks for an enormous spacing.
const int kMaxSpacing = 1 << 24;

// How the smoothing scales the fit: the neighbourhood of the stray measure,
// the stray that makes a key, and the spacing below which keys thin out.
struct FitScales
{
    // The window and the spacing count resampled points; the threshold is a length.
    int nWindow = 2;
    float fThreshold = 0.0f;
    int nSpacing = 8;
};

// Smoothing 1 gives a window of 10 points (at most 2n), a threshold of 0.75 average steps and a
// spacing of 8. Smoothing 4 gives 40, 0.1875 and 4; smoothing 0.25 gives 2, 3 and 16.
FitScales ScalesForSmoothing(float fSmoothing, float fAverage, int n)
{
    FitScales scales;
    if (!(fSmoothing > 0.0f))
        fSmoothing = 0.0f; // negative (or NaN) smoothing reads as none
    // Beyond 2n the window reaches no further points.
    const double dWindow = static_cast<double>(fSmoothing) * 10.0;
    if (dWindow > 2.0)
        scales.nWindow = static_cast<int>(std::min(dWindow, 2.0 * n));
    scales.nWindow = std::max(scales.nWindow, 2);
    scales.fThreshold = fAverage * 0.75f;
    if (fSmoothing != 0.0f)
    {
        scales.fThreshold = fAverage * 0.75f / fSmoothing;
        const double dSpacing = 8.0 / std::sqrt(static_cast<double>(fSmoothing)) + 0.5;
        // Limited while still a double: a smoothing of 1e-20 asks for about 8e10, which does not
        // fit an int.
        scales.nSpacing = static_cast<int>(std::min(dSpacing, static_cast<double>(kMaxSpacing)));
    }
    return scales;
}

// How far each point strays from the chords of its neighbourhoods,
// relative to the threshold.
std::vector<float> StrayRatios(const std::vector<ZelVector3>& X, const FitScales& scales)
{
    const int n = static_cast<int>(X.size());
    std::vector<float> vRatio(static_cast<size_t>(n), 0.0f);
    for (int l = 0; l < n; ++l)
    {
        float fWeighted = 0.0f;
        float fWeights = 0.0f;
        // Chords reach equally far to both sides, so the window shrinks towards the ends, and the
        // two end points have no chord and a ratio of 0. Wider chords weigh more: distances 0.3 at
        // e = 1 and 0.6 at e = 2 average to (0.3 + 1.2) / 3 = 0.5.
        for (int e = 1; e <= scales.nWindow && l - e >= 0 && l + e < n; ++e)
        {
            ZelVector3 closest;
            fWeighted += static_cast<float>(e) * ClosestPointOnSegment(X[l], X[l - e], X[l + e], closest);
            fWeights += static_cast<float>(e);
        }
        const float fDeviation = fWeights > 0.0f ? fWeighted / fWeights : 0.0f;
        vRatio[l] = fDeviation / scales.fThreshold;
    }
    return vRatio;
}

// Thin out keys that sit close together on a nearly straight run; the
// closer they are, the sharper a bend must be to keep both.
void ThinKeys(const std::vector<ZelVector3>& X, const std::vector<float>& vRatio, int nSpacing, std::vector<int>& vKeys)
{
    const int nThird = nSpacing / 3;
    // The bounds keep l at 1 or above and l + 1 before the last key, so neither end key can be
    // erased. After an erase l stays put, because the new neighbour has to be tested too.
    for (size_t l = 1; l + 2 < vKeys.size();)
    {
        const int nGap = vKeys[l + 1] - vKeys[l];
        if (nGap >= nSpacing)
        {
            ++l;
            continue;
        }
        float fWeight = 1.0f;
        // The weight falls from 1 at a third of the spacing towards 0 at the full spacing. With
        // spacing 8 the third is 2; a gap of 5 gives f = 0.5 and weight 0.75, so a bend below 90
        // degrees loses a key. The divisor is positive, since the gap lies between the two values.
        if (nGap > nThird)
        {
            const float f = static_cast<float>(nGap - nThird) / static_cast<float>(nSpacing - nThird);
            fWeight = 1.0f - f * f;
        }
        const float fAngle =
            AngleDegrees(X[vKeys[l]] - X[vKeys[l - 1]], X[vKeys[l + 1]] - X[vKeys[l]]);
        if (fAngle < fWeight * 120.0f)
        {
            // The key that strays more survives; on a tie the earlier one does.
            if (vRatio[vKeys[l + 1]] > vRatio[vKeys[l]])
                vKeys.erase(vKeys.begin() + static_cast<std::ptrdiff_t>(l));
            else
                vKeys.erase(vKeys.begin() + static_cast<std::ptrdiff_t>(l + 1));
        }
        else
        {
            ++l;
        }
    }
}

// Cut long gaps every two spacings.
void CutLongGaps(int nSpacing, int n, std::vector<int>& vKeys)
{
    // Large smoothing can bring the spacing to 0 (at 400: 8 / 20 + 0.5, cut to 0). A step of 0
    // would insert the same key forever.
    if (nSpacing <= 0)
        return;
    // The limit is three spacings and the cut comes after two, so the rest is always longer than
    // one spacing. With spacing 8, a gap of 25 splits into 16 and 9. The loop then goes on from
    // the inserted key and cuts the rest again if needed.
    const int nLimit = static_cast<int>(2.0 * nSpacing * 1.5);
    for (size_t l = 0; l + 1 < vKeys.size(); ++l)
    {
        if (vKeys[l + 1] - vKeys[l] > nLimit && vKeys[l] + 2 * nSpacing < n)
            vKeys.insert(vKeys.begin() + static_cast<std::ptrdiff_t>(l + 1), vKeys[l] + 2 * nSpacing);
    }
}

// The key points and their handles: aimed along the tangents over the
// window's half, a third of the span to the neighbouring key long.
void PlaceKeysAndHandles(const std::vector<ZelVector3>& X, const std::vector<float>& W, const std::vector<int>& vKeys,
                         int nHalf, int nTangentMode, std::vector<ZelVector3>& output)
{
    const int n = static_cast<int>(X.size());
    const size_t nKeys = vKeys.size();
    // Key l sits at 3l, its in-handle at 3l - 1 and its out-handle at 3l + 1. The first key has no
    // in-handle and the last no out-handle, so 4 keys take 10 points.
    output.resize(3 * nKeys - 2);
    const float kThird = 0.33333f;
    for (size_t l = 0; l < nKeys; ++l)
    {
        const int i = vKeys[l];
        const ZelVector3 P = X[i];

        ZelVector3 back;
        ZelVector3 forward;
        // Unit directions to the neighbours are summed with weight N, so farther points count
        // more. The window is at least 2, so nHalf is at least 1 and the direct neighbours always
        // take part.
        for (int N = 1; N <= nHalf; ++N)
        {
            if (i - N >= 0)
                back += Normalised(P - X[i - N]) * static_cast<float>(N);
            if (i + N < n)
                forward += Normalised(X[i + N] - P) * static_cast<float>(N);
        }
        const ZelVector3 T = Normalised(back + forward);
        const ZelVector3 TB = Normalised(back);
        const ZelVector3 TF = Normalised(forward);

        const bool bFirst = (l == 0);
        const bool bLast = (l + 1 == nKeys);
        float fIn = bFirst ? 0.0f : W[i] - W[vKeys[l - 1]];
        float fOut = bLast ? 0.0f : W[vKeys[l + 1]] - W[i];
        // An end key borrows the span of its only side. Otherwise the minimum taken below would be
        // 0 at the first key and flatten its out-handle.
        if (fIn == 0.0f)
            fIn = fOut;
        if (fOut == 0.0f)
            fOut = fIn;

        ZelVector3 tangentIn = T;
        ZelVector3 tangentOut = T;
        float fLengthIn = fIn;
        float fLengthOut = fOut;
        // Mode 0 lets the two handles point along different lines, so a key can be a corner; the
        // other modes share one tangent. For spans of 6 and 3, mode 1 makes handles about 2 and 1
        // long, while modes other than 0 and 1 make both about 1.
        if (nTangentMode == 0)
        {
            tangentIn = TB;
            tangentOut = TF;
        }
        else if (nTangentMode != 1)
        {
            const float h = bLast ? fIn : std::min(fIn, fOut);
            fLengthIn = h;
            fLengthOut = h;
        }

        const size_t k = 3 * l;
        if (!bFirst)
            output[k - 1] = P - tangentIn * (fLengthIn * kThird);
        output[k] = P;
        if (!bLast)
            output[k + 1] = P + tangentOut * (fLengthOut * kThird);
    }
}
} // namespace

float ClosestPointOnSegment(const ZelVector3& p, const ZelVector3& a, const ZelVector3& b, ZelVector3& closest)
{
    const ZelVector3 ab = b - a;
    // The projection stays unscaled and is compared with the squared length, so the division
    // happens only for a length above zero. For a at the origin, b = (4, 0, 0) and p = (1, 2, 0),
    // t is 4 of 16, the closest point is (1, 0, 0) and the distance 2.
    const float t = Dot(p - a, ab);
    if (t <= 0.0f)
    {
        closest = a;
    }
    else
    {
        const float fLengthSquared = Dot(ab, ab);
        if (t >= fLengthSquared)
            closest = b;
        else
            closest = a + ab * (t / fLengthSquared);
    }
    return Distance(p, closest);
}

float ResamplePolyline(const std::vector<ZelVector3>& inputArg, std::vector<ZelVector3>& output, int nCount)
{
    // The output may be the input itself.
    const std::vector<ZelVector3> copy = (&inputArg == &output) ? inputArg : std::vector<ZelVector3>();
    const std::vector<ZelVector3>& input = (&inputArg == &output) ? copy : inputArg;

    output.clear();
    const size_t n = input.size();
    if (n < 2)
        return 0.0f;

    std::vector<float> vLengths(n, 0.0f);
    for (size_t i = 1; i < n; ++i)
        vLengths[i] = vLengths[i - 1] + Distance(input[i], input[i - 1]);
    const float fTotal = vLengths[n - 1];

    if (nCount == -1)
        nCount = static_cast<int>(n);
    if (nCount <= 0)
        return fTotal;

    output.resize(static_cast<size_t>(nCount));
    output[0] = input[0];
    size_t seg = 0;
    for (int j = 1; j < nCount - 1; ++j)
    {
        // Five points over a length of 12 fall at 0, 3, 6, 9 and 12.
        const float d = static_cast<float>(j) / static_cast<float>(nCount - 1) * fTotal;
        // Distances only grow, so the search resumes at the last segment found. The half-open test
        // passes over segments without length: with running lengths 0, 3, 3, 8 and d = 3 it picks
        // the one from 3 to 8.
        for (size_t k = seg; k + 1 < n; ++k)
        {
            if (vLengths[k] <= d && vLengths[k + 1] > d)
            {
                seg = k;
                break;
            }
        }
        const float fSegment = vLengths[seg + 1] - vLengths[seg];
        if (fSegment > 0.0f)
            output[j] = Lerp(input[seg], input[seg + 1], (d - vLengths[seg]) / fSegment);
        else
            output[j] = input[seg]; // only when no segment has length: the whole line is one point
    }
    // Copied rather than interpolated, so the end is exact. With a count of 1 this replaces
    // output[0], and the single point is the last of the input.
    output[static_cast<size_t>(nCount - 1)] = input[n - 1];
    return fTotal;
}

void SampleBezierPolyline(const std::vector<ZelVector3>& controlArg, int nCount, std::vector<ZelVector3>& output)
{
    const std::vector<ZelVector3> copy = (&controlArg == &output) ? controlArg : std::vector<ZelVector3>();
    const std::vector<ZelVector3>& control = (&controlArg == &output) ? copy : controlArg;

    output.clear();
    const int n = static_cast<int>(control.size());
    if (n == 0 || nCount <= 0)
        return;
    output.resize(static_cast<size_t>(nCount));

    // For 3k + 1 points this is the number of segments: 7 points give 2.
    const int k = n / 3;
    for (int i = 0; i < nCount; ++i)
    {
        const float b = nCount > 1 ? static_cast<float>(i) / static_cast<float>(nCount - 1) : 0.0f;
        const int c = 3 * static_cast<int>(static_cast<float>(k) * b);
        // At b = 1 the last key; a polygon that is not 3k + 1 points long has
        // no whole segment there either, so its last reachable key stands in.
        if (c == n - 1 || c + 3 > n - 1)
        {
            // The minimum matters when the point count is a multiple of 3: with 3 points, b = 1
            // gives c = 3, one past the end.
            output[static_cast<size_t>(i)] = control[static_cast<size_t>(std::min(c, n - 1))];
            continue;
        }
        // Keys lie at c / (n - 1) in the overall parameter, and t is the position between two of
        // them. With 7 points and b = 0.75, c is 3, the segment runs from 0.5 to 1 and t is 0.5.
        const float fSpan = static_cast<float>(n - 1);
        const float fStart = static_cast<float>(c) / fSpan;
        const float t = (b - fStart) / (static_cast<float>(c + 3) / fSpan - fStart);
        const float s = 1.0f - t;
        const ZelVector3& p0 = control[static_cast<size_t>(c)];
        const ZelVector3& p1 = control[static_cast<size_t>(c + 1)];
        const ZelVector3& p2 = control[static_cast<size_t>(c + 2)];
        const ZelVector3& p3 = control[static_cast<size_t>(c + 3)];
        // The cubic Bernstein weights, which add up to 1: at t = 0.5 they are 1/8, 3/8, 3/8 and
        // 1/8.
        const float w3 = t * t * t;
        const float w2 = 3.0f * t * t * s;
        const float w1 = 3.0f * t * s * s;
        const float w0 = s * s * s;
        output[static_cast<size_t>(i)] = w3 * p3 + w2 * p2 + w1 * p1 + w0 * p0;
    }
}

std::vector<int32_t> FitBezierToPolyline(std::vector<ZelVector3>& output, const std::vector<ZelVector3>& strokeArg,
                                         float fSmoothing, int nTangentMode, bool bStartUpward)
{
    const std::vector<ZelVector3> copy = (&strokeArg == &output) ? strokeArg : std::vector<ZelVector3>();
    const std::vector<ZelVector3>& stroke = (&strokeArg == &output) ? copy : strokeArg;

    std::vector<int32_t> vResult;
    output.clear();
    const int m = static_cast<int>(stroke.size());
    if (m < 2)
        return vResult;

    // Resampled to its own count (total / average rounded is m again).
    std::vector<ZelVector3> X;
    const float fTotal = ResamplePolyline(stroke, X, m);
    const int n = m;
    // The negated test also catches a NaN length. Two keys and four points keep the relation of
    // the normal path, 3 * keys - 2 points.
    if (!(fTotal > 0.0f))
    {
        // A stroke without length: one segment on the spot.
        output.assign(4, stroke[0]);
        vResult.push_back(0);
        vResult.push_back(n - 1);
        return vResult;
    }
    // Divided by the number of points, not of steps: 5 points over 12 give 2.4, while the step is
    // 3.
    const float fAverage = fTotal / static_cast<float>(m);

    // Arc length measured again along the resampled points, because key indices and handle spans
    // refer to those.
    std::vector<float> W(static_cast<size_t>(n), 0.0f);
    for (int i = 1; i < n; ++i)
        W[i] = W[i - 1] + Distance(X[i], X[i - 1]);

    const FitScales scales = ScalesForSmoothing(fSmoothing, fAverage, n);
    const std::vector<float> vRatio = StrayRatios(X, scales);
    std::vector<int> vKeys;
    vKeys.push_back(0);
    for (int l = 1; l <= n - 2; ++l)
    {
        if (vRatio[l] > 1.0f)
            vKeys.push_back(l);
    }
    vKeys.push_back(n - 1);
    // Thinning comes first because every key it removes widens a gap, which the cutting then has
    // to see.
    ThinKeys(X, vRatio, scales.nSpacing, vKeys);
    CutLongGaps(scales.nSpacing, n, vKeys);

    PlaceKeysAndHandles(X, W, vKeys, scales.nWindow / 2, nTangentMode, output);
    vResult.assign(vKeys.begin(), vKeys.end());
    // Only the direction of the first out-handle changes; its length is kept, so this must follow
    // the placing of the handles.
    if (bStartUpward)
    {
        const float fHandle = Distance(output[1], output[0]);
        output[1] = output[0] + ZelVector3(0.0f, 0.0f, fHandle);
    }
    return vResult;
}

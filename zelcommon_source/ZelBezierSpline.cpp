/*
 * Evaluates a piecewise cubic Bezier curve through a table of heights at even x steps, and derives
 * areas, inverse samples, random points and distributions from it. Edits only set dirty flags and
 * take a new revision; the table, area and random answers are rebuilt when a reader next needs
 * them. Simple two-point curves are recognised as shapes and evaluated without a table, until an
 * area is wanted. One named critical section, shared by every curve, guards the rebuilding and the
 * caches; it cannot be entered twice by a thread, so methods that enter it must be called from
 * outside it.
 */
#include "ZelBezierSpline.h"

#include "RandomTable.h"
#include "ZelVector2.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace
{
// Spacing at which Evaluate and FindValue read the table (1/999).
constexpr float kReadStep = 0.001001001f;
// Absolute tolerance for coordinates and slopes when a curve is matched against the simple shapes.
constexpr float kShapeTolerance = 1e-5f;
// How far from 1 the length of a tangent read back from a file may be.
constexpr float kUnitTangentTolerance = 1e-5f;

// Counting starts at 1, which leaves 0 free to mean "no other curve" in cached distributions.
std::atomic<uint64_t> g_uiNextRevision{1};

// Only uniqueness matters, not ordering against other memory, so a relaxed increment is enough.
uint64_t NewRevision()
{
    return g_uiNextRevision.fetch_add(1, std::memory_order_relaxed);
}

bool Near(float a, float b)
{
    return std::fabs(a - b) < kShapeTolerance;
}

// The straight-shape slope test of one handle: a vertical handle passes, as does
// a handle with the wanted slope.
bool HandleSlopeIs(const ZelBezierPoint& from, const ZelBezierPoint& to, float slope)
{
    // A handle of length 0 also has dx = 0 and passes, which is how preset 3, with both handles on
    // their points, counts as the rising line.
    const float dx = to.x - from.x;
    if (Near(dx, 0.0f))
        return true;
    return Near((to.y - from.y) / dx, slope);
}

// A general-shape table with its range, as built from one set of points.
struct SharedTable
{
    std::vector<ZelBezierPoint> table;
    float minimum;
    float maximum;
};

// Built tables by the bytes of the points and the polygon they came from: many
// curves are equal (every new model's wind curves, the defaults of every
// generator), and building a table evaluates the curve a thousand times.
// Touched only inside the curves' critical section; emptied when full.
constexpr size_t kMaxSharedTables = 256;

std::unordered_map<std::string, SharedTable>& SharedTables()
{
    // Never destroyed: curves of static objects may be evaluated at exit.
    static auto* pTables = new std::unordered_map<std::string, SharedTable>();
    return *pTables;
}

// The key is the raw bytes of both arrays, led by the byte count of the points so that the border
// between the two is unambiguous. Comparing bytes means that 0.0 and -0.0 make different keys,
// which costs an extra build but cannot mix up two curves.
std::string TableKey(const std::vector<ZelBezierControlPoint>& points, const std::vector<ZelBezierPoint>& polygon)
{
    const size_t nPoints = points.size() * sizeof(ZelBezierControlPoint);
    std::string key(sizeof(size_t) + nPoints + polygon.size() * sizeof(ZelBezierPoint), '\0');
    std::memcpy(&key[0], &nPoints, sizeof(size_t));
    // An empty vector may return a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!points.empty())
        std::memcpy(&key[sizeof(size_t)], points.data(), nPoints);
    if (!polygon.empty())
        std::memcpy(&key[sizeof(size_t) + nPoints], polygon.data(), polygon.size() * sizeof(ZelBezierPoint));
    return key;
}

struct PresetPoint
{
    float x, y, tx, ty, length;
};

// Only the first count entries are meaningful; the rest of the array is zero-filled.
struct Preset
{
    int count;
    PresetPoint points[4];
};

// Preset number n is entry n - 1. Tangents need not have unit length here, as (0.25, 1) shows,
// because SetPreset passes them through AddPoint, which normalises them.
const Preset kPresets[13] = {
    {2, {{0, 1, 1, 0, 0}, {1, 1, 1, 0, 0}}},
    {2, {{0, 0, 1, 0, 0}, {1, 0, 1, 0, 0}}},
    {2, {{0, 0, 1, 0, 0}, {1, 1, 1, 0, 0}}},
    {2, {{0, 1, 1, 0, 0}, {1, 0, 1, 0, 0}}},
    {2, {{0, 0, 1, 0, 0.5f}, {1, 1, 0.25f, 1, 0.75f}}},
    {2, {{0, 1, 0.25f, -1, 0.5f}, {1, 0, 1, 0, 0.5f}}},
    {2, {{0, 0, 1, 0, 0}, {1, 0.5f, 1, 0, 0}}},
    {2, {{0, 1, 1, 0, 0}, {1, 0.5f, 1, 0, 0}}},
    {3, {{0, 0, 0.1f, 0.98f, 0.25f}, {0.5f, 1, 1, 0, 0.4f}, {1, 0, 0.1f, -0.98f, 0.25f}}},
    {3, {{0, 0, 1, 0, 0.5f}, {0.5f, 1, 1, 0, 0.2f}, {1, 0, 1, 0, 0.5f}}},
    {2, {{0, 0, 1, 0, 0.45f}, {1, 1, 1, 0, 0.45f}}},
    {3, {{0, 0, 0.11f, 0.99f, 0.1f}, {0.2f, 1, 1, 0, 0.2f}, {1, 0, 0.707f, -0.707f, 0.1f}}},
    {4, {{0, 0, 1, 0, 0.1f}, {0.2f, 1, 1, 0, 0.1f}, {0.8f, 1, 1, 0, 0.1f}, {1, 0, 1, 0, 0.1f}}},
};
} // namespace

// Orders the keys of the distribution cache by count, then curve, then inversion. std::less is
// used because comparing unrelated pointers with a plain < has no specified result.
bool ZelBezierSpline::CacheKey::operator<(const CacheKey& rhs) const
{
    if (count != rhs.count)
        return count < rhs.count;
    if (other != rhs.other)
        return std::less<const ZelBezierSpline*>()(other, rhs.other);
    return invert < rhs.invert;
}

ZelBezierSpline::ZelBezierSpline() : m_uiRevision(NewRevision()) {}

// Runs the default constructor first, so that the assignment works on initialised members and a
// fresh revision.
ZelBezierSpline::ZelBezierSpline(const ZelBezierSpline& other) : ZelBezierSpline()
{
    *this = other;
}

ZelBezierSpline::~ZelBezierSpline() = default;

ZelBezierSpline& ZelBezierSpline::operator=(const ZelBezierSpline& other)
{
    if (this == &other)
        return *this;
    // The other curve's table may be being built by a worker; copy a settled state.
#pragma omp critical(ZelBezierSpline)
    {
        m_vecPoints = other.m_vecPoints;
        m_vecPolygon = other.m_vecPolygon;
        m_vecTable = other.m_vecTable;
        m_fArea = other.m_fArea;
        m_fMinimum = other.m_fMinimum;
        m_fMaximum = other.m_fMaximum;
        m_nShape.store(other.m_nShape.load(std::memory_order_relaxed), std::memory_order_relaxed);
        // Flag bits outside FlagsAll belong to this curve and survive the copy; those inside
        // describe the copied data and come from the source.
        const uint8_t kept = m_uiFlags.load(std::memory_order_relaxed) & ~FlagsAll;
        // The random answers are not copied: they must be made again.
        m_uiFlags.store(kept | (other.m_uiFlags.load(std::memory_order_relaxed) & FlagsAll) | FlagRandomStale,
                        std::memory_order_release);
        // Distributions cached for the old points would be served for the new
        // ones, since the copied area may be up to date.
        m_mapDistributionCache.clear();
    }
    // Other curves may have cached distributions against this one under its old revision, and the
    // new number makes those entries fail their check.
    m_uiRevision = NewRevision();
    // A source with fewer than two points leaves this curve as preset 1, the constant one. This
    // must stay outside the critical section, because SetPreset reaches ClearCache, which enters
    // the same section.
    if (m_vecPoints.size() < 2)
        SetPreset(1);
    return *this;
}

// Call after every change of the points: the new revision invalidates entries that other curves
// cached with this one as their partner, and clearing drops this curve's own. It enters the
// critical section through ClearCache.
void ZelBezierSpline::MarkEdited()
{
    m_uiRevision = NewRevision();
    ClearCache();
}

void ZelBezierSpline::ClearCache()
{
#pragma omp critical(ZelBezierSpline)
    m_mapDistributionCache.clear();
}

// Leaves a curve without points, which evaluates to 0 until AddPoint is called. Setting every flag
// makes the next reader rebuild the table, the area and the random answers.
void ZelBezierSpline::Clear()
{
    m_vecPoints.clear();
    m_vecPolygon.clear();
    m_vecTable.clear();
    m_fArea = 0.0f;
    m_nShape.store(ShapeGeneral, std::memory_order_relaxed);
    m_uiFlags.fetch_or(FlagsAll, std::memory_order_release);
    MarkEdited();
}

// Appends a point and extends the polygon, in which point i sits at index 3 * i with two handles
// between neighbours, so n points give 3n - 2 entries. Preset 11 becomes (0, 0), (0.45, 0), (0.55,
// 1), (1, 1). Points are expected in order of growing x; the order is not checked here.
void ZelBezierSpline::AddPoint(float x, float y, float tangentX, float tangentY, float length)
{
    // A tangent that is a unit vector to within the six significant digits
    // model files keep is stored as given: normalising it again would change
    // its last digit, so a model saved after a load would not read the same.
    const float tangentLength = Length(ZelVector2(tangentX, tangentY));
    // A zero tangent is kept as it is, avoiding a division by 0; its handles then fall on the
    // point itself.
    if (tangentLength != 0.0f && std::fabs(tangentLength - 1.0f) > kUnitTangentTolerance)
    {
        tangentX /= tangentLength;
        tangentY /= tangentLength;
    }
    if (!m_vecPoints.empty())
    {
        // The reference is used up before the push into m_vecPoints below, which may move the
        // points in memory.
        const ZelBezierControlPoint& previous = m_vecPoints.back();
        m_vecPolygon.push_back({previous.x + previous.length * previous.tangentX,
                                previous.y + previous.length * previous.tangentY});
        m_vecPolygon.push_back({x - length * tangentX, y - length * tangentY});
    }
    m_vecPoints.push_back({x, y, tangentX, tangentY, length});
    m_vecPolygon.push_back({x, y});
    m_vecTable.clear();
    m_uiFlags.fetch_or(FlagTableDirty | FlagAreaDirty | FlagRandomStale, std::memory_order_release);
    MarkEdited();
}

void ZelBezierSpline::SetPreset(int preset)
{
    // Preset 0 means "keep what is there" and holds only for a curve with at least two points;
    // otherwise it falls through to preset 1, as does any number outside 1 to 13.
    if (preset == 0 && m_vecPoints.size() >= 2)
        return;
    Clear();
    if (preset < 1 || preset > 13)
        preset = 1;
    const Preset& chosen = kPresets[preset - 1];
    for (int i = 0; i < chosen.count; ++i)
    {
        const PresetPoint& p = chosen.points[i];
        AddPoint(p.x, p.y, p.tx, p.ty, p.length);
    }
}

// Recognises the flat zero curve from (0, 0) to (1, 0) by exact comparison. Handle lengths are not
// compared, since with horizontal tangents the handles stay at y = 0 whatever their length. Preset
// 2 passes this test; preset 1, the fallback of SetPreset, does not.
bool ZelBezierSpline::IsDefault() const
{
    if (m_vecPoints.size() != 2)
        return false;
    const ZelBezierControlPoint& a = m_vecPoints[0];
    const ZelBezierControlPoint& b = m_vecPoints[1];
    return a.x == 0.0f && a.y == 0.0f && a.tangentX == 1.0f && a.tangentY == 0.0f && b.x == 1.0f && b.y == 0.0f &&
           b.tangentX == 1.0f && b.tangentY == 0.0f;
}

// Takes the curve parameter t, not x, and gives every segment an equal share of it. With three
// points, t = 0.75 gives u = 1.5, so segment 1 at s = 0.5, whose four control points start at
// polygon index 3.
ZelBezierPoint ZelBezierSpline::EvaluateCurve(float t) const
{
    const size_t n = m_vecPoints.size();
    if (n <= 1)
        return {0.0f, 0.0f};
    // clamp lets NaN through, and converting NaN to an integer below would be undefined.
    if (std::isnan(t))
        t = 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = t * static_cast<float>(n - 1);
    const float whole = std::floor(u);
    const size_t segment = static_cast<size_t>(whole);
    // t = 1 lands on the last point, where no further segment starts, so the point is returned
    // directly.
    if (segment >= n - 1)
        return {m_vecPoints.back().x, m_vecPoints.back().y};
    const float s = u - whole;
    const ZelBezierPoint* p = &m_vecPolygon[segment * 3];
    const auto point = [p](int i) { return ZelVector2(p[i].x, p[i].y); };
    // De Casteljau.
    const ZelVector2 a = Lerp(point(0), point(1), s);
    const ZelVector2 b = Lerp(point(1), point(2), s);
    const ZelVector2 d = Lerp(point(2), point(3), s);
    const ZelVector2 result = Lerp(Lerp(a, b, s), Lerp(b, d, s), s);
    return {result.x, result.y};
}

// Only curves of two points, with their four polygon entries, can match. The x of the end points
// is not tested; the shapes take a curve from x = 0 to x = 1 for granted.
int ZelBezierSpline::DetectShape() const
{
    if (m_vecPolygon.size() != 4)
        return ShapeGeneral;
    const ZelBezierPoint& p0 = m_vecPolygon[0];
    const ZelBezierPoint& p1 = m_vecPolygon[1];
    const ZelBezierPoint& p2 = m_vecPolygon[2];
    const ZelBezierPoint& p3 = m_vecPolygon[3];
    if (Near(p0.y, 0) && Near(p3.y, 0) && (Near(p1.x, 0) || Near(p1.y, 0)) && (Near(p2.x, 1) || Near(p2.y, 0)))
        return ShapeConstantZero;
    if (Near(p0.y, 0) && Near(p3.y, 1) && HandleSlopeIs(p0, p1, 1.0f) && HandleSlopeIs(p2, p3, 1.0f))
        return ShapeRising;
    if (Near(p0.y, 1) && Near(p3.y, 0) && HandleSlopeIs(p0, p1, -1.0f) && HandleSlopeIs(p2, p3, -1.0f))
        return ShapeFalling;
    if (Near(p0.y, 1) && Near(p3.y, 1) && (Near(p1.x, 0) || Near(p1.y, 1)) && (Near(p2.x, 1) || Near(p2.y, 1)))
        return ShapeConstantOne;
    return ShapeGeneral;
}

// With detectShapes false, the caller needs real table entries, so a curve already settled as a
// simple shape is built again as a general one. A clean general table is left alone in either
// mode.
void ZelBezierSpline::BuildTable(bool detectShapes)
{
#pragma omp critical(ZelBezierSpline)
    {
        // The state is read again inside the section, since another thread may have finished the
        // build after the caller looked.
        const bool dirty = (m_uiFlags.load(std::memory_order_relaxed) & FlagTableDirty) != 0;
        const int shape = m_nShape.load(std::memory_order_relaxed);
        if (dirty || (shape != ShapeGeneral && !detectShapes))
            BuildTableLocked(detectShapes);
    }
}

// Readers outside the lock read the table only once they see a clean table
// with shape 0, so the table is filled before either is published.
void ZelBezierSpline::BuildTableLocked(bool detectShapes)
{
    m_uiFlags.fetch_or(FlagRandomStale, std::memory_order_release);
    const int shape = detectShapes ? DetectShape() : ShapeGeneral;
    if (shape != ShapeGeneral)
    {
        // A recognised shape keeps no table, so code that loops over the entries must first call
        // BuildTable(false) or UpdateArea.
        m_vecTable.clear();
        m_fMinimum = (shape == ShapeConstantOne) ? 1.0f : 0.0f;
        m_fMaximum = (shape == ShapeConstantZero) ? 0.0f : 1.0f;
        m_nShape.store(shape, std::memory_order_release);
        m_uiFlags.fetch_and(static_cast<uint8_t>(~FlagTableDirty), std::memory_order_release);
        return;
    }

    std::string key = TableKey(m_vecPoints, m_vecPolygon);
    std::unordered_map<std::string, SharedTable>& shared = SharedTables();
    const auto found = shared.find(key);
    // An equal curve was built before, so its table is copied instead of being evaluated again;
    // each curve owns its copy and may change it.
    if (found != shared.end())
    {
        m_vecTable = found->second.table;
        m_fMinimum = found->second.minimum;
        m_fMaximum = found->second.maximum;
        m_nShape.store(ShapeGeneral, std::memory_order_release);
        m_uiFlags.fetch_and(static_cast<uint8_t>(~FlagTableDirty), std::memory_order_release);
        return;
    }

    // The samples are even in the parameter, not in x, so the loop below resamples them at even x
    // steps by linear interpolation.
    std::vector<ZelBezierPoint> samples(TableSize);
    for (int i = 0; i < TableSize; ++i)
        samples[i] = EvaluateCurve(static_cast<float>(i) / 1000.0f);

    ZelBezierPoint first;
    ZelBezierPoint last;
    if (!m_vecPoints.empty())
    {
        first = {m_vecPoints.front().x, m_vecPoints.front().y};
        last = {m_vecPoints.back().x, m_vecPoints.back().y};
    }

    m_vecTable.resize(TableSize);
    m_vecTable[0] = first;
    int k = 0;
    for (int j = 1; j < TableSize - 1; ++j)
    {
        const float c = static_cast<float>(j) / 1000.0f;
        // Sample x grows with the parameter on a valid curve, so the search only
        // moves forward; where it finds nothing the last bracket is reused.
        for (int probe = k; probe <= TableSize - 2; ++probe)
        {
            if (samples[probe].x <= c && c < samples[probe + 1].x)
            {
                k = probe;
                break;
            }
        }
        const ZelBezierPoint& a = samples[k];
        const ZelBezierPoint& b = samples[k + 1];
        const float dx = b.x - a.x;
        // For c = 0.25 between samples (0.2498, 0.5) and (0.2502, 0.6) the fraction is 0.5 and the
        // height 0.55. Two samples with the same x would divide by 0, so the first one's height is
        // taken.
        const float y = (dx != 0.0f) ? a.y + (c - a.x) / dx * (b.y - a.y) : a.y;
        m_vecTable[j] = {c, y};
    }
    // The ends are the exact end points rather than interpolated values, so the last entry carries
    // the x of the last point.
    m_vecTable[TableSize - 1] = last;

    float minimum = FLT_MAX;
    float maximum = -FLT_MAX;
    for (int j = 1; j < TableSize; ++j)
    {
        minimum = std::min(minimum, m_vecTable[j].y);
        maximum = std::max(maximum, m_vecTable[j].y);
    }
    m_fMinimum = minimum;
    m_fMaximum = maximum;
    if (shared.size() >= kMaxSharedTables)
        shared.clear();
    shared.emplace(std::move(key), SharedTable{m_vecTable, minimum, maximum});
    m_nShape.store(ShapeGeneral, std::memory_order_release);
    m_uiFlags.fetch_and(static_cast<uint8_t>(~FlagTableDirty), std::memory_order_release);
}

// Answers the height at x, clamped to 0 to 1 with NaN read as 0, plus the height of the other
// curve when one is given. The sum is not clamped and may exceed 1. The first call after an edit
// builds the table.
float ZelBezierSpline::Evaluate(float x, ZelBezierSpline* other)
{
    if (std::isnan(x))
        x = 0.0f;
    x = std::clamp(x, 0.0f, 1.0f);
    if (IsTableDirty())
        BuildTable(true);

    float result = 0.0f;
    switch (m_nShape.load(std::memory_order_acquire))
    {
    case ShapeConstantOne:
        result = 1.0f;
        break;
    case ShapeConstantZero:
        result = 0.0f;
        break;
    case ShapeRising:
        result = x;
        break;
    case ShapeFalling:
        result = 1.0f - x;
        break;
    default:
        if (m_vecTable.size() == static_cast<size_t>(TableSize))
        {
            // For x = 0.5 the product is 499.5, so k = 499, and the result lies halfway between
            // entries 499 and 500. The last entry has no right neighbour and is returned as it is.
            const int k = std::min(static_cast<int>(x * 999.0f), TableSize - 1);
            if (k == TableSize - 1)
            {
                result = m_vecTable[k].y;
            }
            else
            {
                const float y0 = m_vecTable[k].y;
                const float y1 = m_vecTable[k + 1].y;
                result = y0 + (x - static_cast<float>(k) * kReadStep) / kReadStep * (y1 - y0);
            }
        }
        break;
    }
    if (other)
        result += other->Evaluate(x);
    return result;
}

// Sums the heights of the table, counting negative ones as 0. The sum is not multiplied by the
// step, so a constant-one curve has an area equal to its number of entries.
void ZelBezierSpline::UpdateArea()
{
    // A simple shape has no entries to sum, so a general table is forced. BuildTable enters the
    // critical section itself and therefore runs before the block below.
    if (IsTableDirty() || GetShape() != ShapeGeneral)
        BuildTable(false);
#pragma omp critical(ZelBezierSpline)
    {
        if (m_uiFlags.load(std::memory_order_relaxed) & FlagAreaDirty)
        {
            float area = 0.0f;
            for (const ZelBezierPoint& entry : m_vecTable)
                area += std::max(entry.y, 0.0f);
            m_fArea = area;
            // The random answers scale their draws by the area, so a new area makes them outdated.
            m_uiFlags.fetch_or(FlagRandomStale, std::memory_order_release);
            m_uiFlags.fetch_and(static_cast<uint8_t>(~FlagAreaDirty), std::memory_order_release);
        }
    }
}

// Scans from x = 0 for the first sample above v and interpolates back to the crossing; later
// crossings are not looked at. On the rising line, v = 0.5 is passed between 0.4995 and 0.5005 and
// gives 0.5. A curve that starts above v answers 0, and if no sample exceeds v, v itself is
// returned.
float ZelBezierSpline::FindValue(float v, ZelBezierSpline* other)
{
    float previousA = 0.0f;
    float previousE = 0.0f;
    for (int i = 0;; ++i)
    {
        const float a = static_cast<float>(i) * kReadStep;
        if (!(a <= 1.0f))
            break;
        const float e = Evaluate(a, other);
        if (e > v)
        {
            if (i == 0)
                return 0.0f;
            // The previous sample was not above v and this one is, so the divisor is positive.
            return previousA + (v - previousE) / (e - previousE) * (a - previousA);
        }
        previousA = a;
        previousE = e;
    }
    return v;
}

// A missing curve counts as height 0. The index is not checked, so callers limit it to the shorter
// of the two tables.
float ZelBezierSpline::TableY(const ZelBezierSpline* curve, size_t i)
{
    return curve ? curve->m_vecTable[i].y : 0.0f;
}

// Finds the x at which the running sum of heights passes the given fraction of the total area. For
// a constant-one table of 1000 entries, 0.25 gives r = 250, which drops below 0 at entry 250,
// where x = 0.25.
float ZelBezierSpline::SampleInverse(float fraction, ZelBezierSpline* other)
{
    if (fraction <= 0.0f)
        return 0.0f;
    if (fraction >= 1.0f)
        return 1.0f;
    if (IsAreaDirty())
    {
        ClearCache();
        UpdateArea();
    }
    if (other && other->IsAreaDirty())
    {
        other->ClearCache();
        other->UpdateArea();
    }
    const float total = m_fArea + (other ? other->m_fArea : 0.0f);
    if (!(total > 0.0f))
        return 0.0f;
    size_t count = m_vecTable.size();
    if (other)
        count = std::min(count, other->m_vecTable.size());
    float r = total * fraction;
    for (size_t i = 0; i < count; ++i)
    {
        // The floor of 0.01 makes flat or negative stretches use up a little of r as well, so the
        // walk keeps advancing.
        r -= std::max(m_vecTable[i].y + TableY(other, i), 0.01f);
        if (r < 0.0f)
            return m_vecTable[i].x;
    }
    return 0.0f;
}

// Draws a point under the curve, with entries chosen in proportion to their height. With heights
// 0.5 and 0.5 and a draw of 0.7, the first entry leaves 0.2, so the second is hit at y = 0.2. On
// false the point is left unchanged.
bool ZelBezierSpline::RandomPosition(uint32_t& randomIndex, ZelBezierPoint& point, ZelBezierSpline* other)
{
    if (IsAreaDirty())
        UpdateArea();
    if (other && other->IsAreaDirty())
        other->UpdateArea();
    const float total = m_fArea + (other ? other->m_fArea : 0.0f);
    if (!(total > 0.0f))
        return false;
    // The prepared answers cover this curve alone, so a second curve forces the walk. The cursor
    // is advanced in both paths, and the advanced cursor is the index into the answers.
    if (other == nullptr && (m_uiFlags.load(std::memory_order_acquire) & FlagRandomStale) == 0)
    {
        RandomTableNext(randomIndex);
        const RandomHit& answer = m_vecRandomHits[randomIndex];
        if (answer.hit)
            point = answer.point;
        return answer.hit;
    }
    float r = total * RandomTableNext(randomIndex);
    size_t count = m_vecTable.size();
    if (other)
        count = std::min(count, other->m_vecTable.size());
    for (size_t i = 0; i < count; ++i)
    {
        const float weight = m_vecTable[i].y + TableY(other, i);
        if (r - weight <= 0.0f)
        {
            point = {m_vecTable[i].x, r};
            return true;
        }
        r -= weight;
    }
    return false;
}

// Computes the answer for every cursor in advance, so that later calls of RandomPosition without a
// second curve become look-ups. A curve without area is skipped, as RandomPosition refuses it
// before reading any answer.
void ZelBezierSpline::PrepareRandomPositions()
{
    if (IsAreaDirty())
        UpdateArea();
#pragma omp critical(ZelBezierSpline)
    {
        if ((m_uiFlags.load(std::memory_order_relaxed) & FlagRandomStale) != 0 && m_fArea > 0.0f)
            BuildRandomHitsLocked();
    }
}

// The walk of RandomPosition for every cursor at once, with the very same
// float steps: the cursors in the order of their table values (so of their
// start values), all stepped through the table together. Subtracting a
// weight keeps the order of the running values, so the draws that stop at an
// entry are always the lowest ones still walking.
void ZelBezierSpline::BuildRandomHitsLocked()
{
    const std::vector<uint32_t>& order = RandomTableOrder();
    const size_t n = order.size();
    std::vector<float> running(n);
    for (size_t j = 0; j < n; ++j)
        running[j] = m_fArea * RandomTable[order[j]];
    // Cursors whose draw outlasts the table keep this "no hit" entry, matching the false at the
    // end of the walk.
    m_vecRandomHits.assign(RandomTableSize, RandomHit{{0.0f, 0.0f}, false});
    size_t first = 0;
    for (size_t i = 0; i < m_vecTable.size() && first < n; ++i)
    {
        const float weight = m_vecTable[i].y + TableY(nullptr, i);
        // The running values are in ascending order, so the first one that does not stop here ends
        // the search for this entry. With heights 0.5 and 0.5 and start values 0.2 and 0.7, entry
        // 0 takes the first and entry 1 the second.
        while (first < n && running[first] - weight <= 0.0f)
        {
            m_vecRandomHits[order[first]] = RandomHit{{m_vecTable[i].x, running[first]}, true};
            ++first;
        }
        float* pRunning = running.data();
        for (size_t j = first; j < n; ++j)
            pRunning[j] -= weight;
    }
    // Cleared last and with release order, so a reader that finds the flag clear also sees the
    // finished answers.
    m_uiFlags.fetch_and(static_cast<uint8_t>(~FlagRandomStale), std::memory_order_release);
}

// Cursor indices sorted by their random values, computed once at first use and shared by all
// curves. Equal values keep their index order.
const std::vector<uint32_t>& ZelBezierSpline::RandomTableOrder()
{
    static const std::vector<uint32_t> order = [] {
        std::vector<uint32_t> indices(RandomTableSize);
        for (uint32_t i = 0; i < RandomTableSize; ++i)
            indices[i] = i;
        std::stable_sort(indices.begin(), indices.end(),
                         [](uint32_t a, uint32_t b) { return RandomTable[a] < RandomTable[b]; });
        return indices;
    }();
    return order;
}

// Splits 0 to 1 into intervals of about equal area under the curve raised to a power. The powers
// replace the heights in the curve's own table, and the area follows them, which is why the random
// answers are marked stale. This happens outside the critical section, so no other thread may use
// the curve meanwhile.
void ZelBezierSpline::ComputeDistribution(unsigned count, std::vector<float>& out, float power)
{
    BuildTable(false);
    m_uiFlags.fetch_or(FlagRandomStale, std::memory_order_release);
    float area = 0.0f;
    for (ZelBezierPoint& entry : m_vecTable)
    {
        entry.y = std::pow(entry.y, power);
        area += std::max(entry.y, 0.0f);
    }
    m_fArea = area;

    out.assign(1, 0.0f);
    if (area > 0.0f && count > 1)
    {
        // Each step is one share of the area, and a position is recorded whenever a share is used
        // up. A constant-one table of 1000 entries with count 4 has steps of 250 and gives 0,
        // 0.25, 0.5, 0.75 and 1.
        const float step = area / static_cast<float>(count);
        float c = step;
        for (const ZelBezierPoint& entry : m_vecTable)
        {
            c -= std::max(entry.y, 0.01f);
            if (c < 0.0f)
            {
                out.push_back(entry.x);
                c += step;
            }
        }
    }
    // Closes the list at 1 without repeating it; with no area or a count below 2, the result is
    // just 0 and 1.
    if (out.back() < 1.0f)
        out.push_back(1.0f);
}

// Does the split of ComputeDistribution without a power, for this curve, its sum with another or
// its inversion, and remembers the result. The table is only read here. Inversion has no effect
// when another curve is given, though it still counts in the key.
void ZelBezierSpline::GetCachedDistribution(unsigned count, std::vector<float>& out, ZelBezierSpline* other,
                                            bool invert)
{
    const CacheKey key{count, other, invert};
    const uint64_t otherRevision = other ? other->m_uiRevision : 0;
    // An entry serves only if neither area is out of date and the other curve's revision is the
    // one it was computed with. The revision also exposes a new curve created at the address of a
    // destroyed one.
    if (!IsAreaDirty() && !(other && other->IsAreaDirty()))
    {
        bool hit = false;
#pragma omp critical(ZelBezierSpline)
        {
            const auto found = m_mapDistributionCache.find(key);
            if (found != m_mapDistributionCache.end() && found->second.otherRevision == otherRevision)
            {
                out = found->second.values;
                hit = true;
            }
        }
        // The return waits until here because a critical block must not be left by a jump.
        if (hit)
            return;
    }
    if (IsAreaDirty())
    {
        ClearCache();
        UpdateArea();
    }
    if (other && other->IsAreaDirty())
        other->UpdateArea();

    size_t entries = m_vecTable.size();
    float total = 0.0f;
    if (other)
    {
        entries = std::min(entries, other->m_vecTable.size());
        total = m_fArea + other->m_fArea;
    }
    else
    {
        // Summing 1 - y over the table gives the number of entries minus the area, as long as the
        // heights stay within 0 to 1.
        total = invert ? static_cast<float>(TableSize) - m_fArea : m_fArea;
    }

    std::vector<float> result(1, 0.0f);
    if (total > 0.0f && count > 1)
    {
        const float step = total / static_cast<float>(count);
        float c = step;
        for (size_t i = 0; i < entries; ++i)
        {
            const float y = m_vecTable[i].y;
            float weight = 0.0f;
            if (other)
                weight = std::max(y + other->m_vecTable[i].y, 0.01f);
            else
                weight = invert ? std::max(1.0f - y, 0.01f) : std::max(y, 0.01f);
            c -= weight;
            if (c < 0.0f)
            {
                result.push_back(m_vecTable[i].x);
                c += step;
            }
        }
    }
    if (result.back() < 1.0f)
        result.push_back(1.0f);

#pragma omp critical(ZelBezierSpline)
    {
        // Replace rather than keep an older entry: it may have been computed
        // before the other curve changed.
        m_mapDistributionCache[key] = CacheEntry{result, otherRevision};
    }
    out = std::move(result);
}

// Checks that x strictly grows over count + 1 even parameter steps, so a reversal between two
// samples can go unnoticed. A curve with fewer than two points fails, as its x stays at 0.
bool ZelBezierSpline::IsMonotonic(int count) const
{
    count = std::max(count, 1);
    // Starting slightly below 0 lets a curve that begins at x = 0 pass the first comparison.
    float previous = -1e-5f;
    for (int i = 0; i <= count; ++i)
    {
        const float x = EvaluateCurve(static_cast<float>(i) / static_cast<float>(count)).x;
        if (!(x > previous))
            return false;
        previous = x;
    }
    return true;
}

// Makes both ends share height, tangent and handle length, first by putting a copy of the first
// point at x = 1, then by putting a copy of the last at x = 0. Each attempt is a separate curve,
// so a false answer leaves this one untouched. Fewer than two points count as cyclic already.
bool ZelBezierSpline::MakeCyclic()
{
    const size_t n = m_vecPoints.size();
    if (n < 2)
        return true;
    const ZelBezierControlPoint& head = m_vecPoints.front();
    const ZelBezierControlPoint& tail = m_vecPoints.back();

    ZelBezierSpline closedAtEnd;
    for (size_t i = 0; i + 1 < n; ++i)
    {
        const ZelBezierControlPoint& p = m_vecPoints[i];
        closedAtEnd.AddPoint(p.x, p.y, p.tangentX, p.tangentY, p.length);
    }
    closedAtEnd.AddPoint(1.0f, head.y, head.tangentX, head.tangentY, head.length);
    // The borrowed handle may be too long for its new segment: after a point at x = 0.8 with
    // handle length 0, a horizontal handle of 0.5 reaches back to x = 0.5 and x would run
    // backwards.
    if (closedAtEnd.IsMonotonic(1000))
    {
        *this = closedAtEnd;
        return true;
    }

    ZelBezierSpline closedAtStart;
    closedAtStart.AddPoint(0.0f, tail.y, tail.tangentX, tail.tangentY, tail.length);
    for (size_t i = 1; i < n; ++i)
    {
        const ZelBezierControlPoint& p = m_vecPoints[i];
        closedAtStart.AddPoint(p.x, p.y, p.tangentX, p.tangentY, p.length);
    }
    if (closedAtStart.IsMonotonic(1000))
    {
        *this = closedAtStart;
        return true;
    }
    return false;
}

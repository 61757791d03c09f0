#pragma once

#include "ZelBezierControlPoint.h"
#include "ZelBezierPoint.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// A curve mapping x in [0, 1] to a value, drawn as a chain of cubic Bezier
// segments through control points. Evaluation reads a table of 1000 samples that
// is built once per change; two-point straight shapes are recognised and
// evaluated exactly without a table. The curve also serves as a probability
// density (random positions, inverse running sum, equal-weight distributions).
//
// Threads: control points change only on the main thread while no computation
// runs. Readers on worker threads may evaluate one curve at the same time; table
// building, area sums and the distribution cache run inside one critical section
// shared by all curves.
class ZelBezierSpline
{
public:
    enum Shape
    {
        ShapeGeneral = 0,
        ShapeConstantOne = 1,
        ShapeConstantZero = 2,
        ShapeRising = 3,
        ShapeFalling = 4,
    };

    static constexpr int TableSize = 1000;

    ZelBezierSpline();
    ZelBezierSpline(const ZelBezierSpline& other);
    virtual ~ZelBezierSpline();

    // Copies points, polygon, table, area and shape (not the distribution cache);
    // a result with fewer than two points becomes preset 1.
    ZelBezierSpline& operator=(const ZelBezierSpline& other);

    void Clear();
    // Appends a point; the tangent is normalised unless its length is 0. Points
    // are kept in the order given.
    void AddPoint(float x, float y, float tangentX, float tangentY, float length);
    // Presets 1 to 13; 0 keeps a curve of two or more points; anything else
    // (and 0 on a shorter curve) gives preset 1.
    void SetPreset(int preset);
    bool IsDefault() const;

    // The point at curve parameter t (not x), t clamped to [0, 1].
    ZelBezierPoint EvaluateCurve(float t) const;
    // The value at x clamped to [0, 1], plus the other curve's value when given.
    float Evaluate(float x, ZelBezierSpline* other = nullptr);
    void BuildTable(bool detectShapes);
    void UpdateArea();
    // The first x (in steps of 1/999) where the value exceeds v, interpolated.
    float FindValue(float v, ZelBezierSpline* other = nullptr);
    // The x at which the running weight reaches the fraction f of the area.
    float SampleInverse(float fraction, ZelBezierSpline* other = nullptr);
    // Advances the random cursor once (only when the curve has area) and picks an
    // x weighted by the curve's value.
    bool RandomPosition(uint32_t& randomIndex, ZelBezierPoint& point, ZelBezierSpline* other = nullptr);
    // Brings table and area up to date and answers RandomPosition (without an
    // other curve) for every cursor at once, so that later draws look their
    // answer up instead of walking the table. Kept until the curve changes.
    void PrepareRandomPositions();
    // Raises the table values to the power (in place) and splits the powered
    // weight into count equal parts. Meant for a scratch curve.
    void ComputeDistribution(unsigned count, std::vector<float>& out, float power);
    // Positions splitting the curve's weight into count equal parts, cached per
    // (count, other curve, invert) until either curve changes.
    void GetCachedDistribution(unsigned count, std::vector<float>& out, ZelBezierSpline* other = nullptr,
                               bool invert = false);
    // Makes the curve end where it starts, keeping it a function of x.
    bool MakeCyclic();
    // True when x grows strictly over count + 1 samples of the curve parameter.
    bool IsMonotonic(int count) const;

    const std::vector<ZelBezierControlPoint>& GetControlPoints() const { return m_vecPoints; }
    const std::vector<ZelBezierPoint>& GetPolygon() const { return m_vecPolygon; }
    const std::vector<ZelBezierPoint>& GetTable() const { return m_vecTable; }
    float GetArea() const { return m_fArea; }
    float GetMinimum() const { return m_fMinimum; }
    float GetMaximum() const { return m_fMaximum; }
    int GetShape() const { return m_nShape.load(std::memory_order_acquire); }
    bool IsTableDirty() const { return (m_uiFlags.load(std::memory_order_acquire) & FlagTableDirty) != 0; }
    bool IsAreaDirty() const { return (m_uiFlags.load(std::memory_order_acquire) & FlagAreaDirty) != 0; }

private:
    enum : uint8_t
    {
        FlagTableDirty = 0x01,
        FlagAreaDirty = 0x02,
        FlagFresh = 0x04,
        // The answers of PrepareRandomPositions are out of date (or absent).
        FlagRandomStale = 0x08,
        FlagsAll = FlagTableDirty | FlagAreaDirty | FlagFresh | FlagRandomStale,
    };
    // One cursor's answer: whether the draw lands and where.
    struct RandomHit
    {
        ZelBezierPoint point;
        bool hit;
    };

    struct CacheKey
    {
        unsigned count;
        const ZelBezierSpline* other;
        bool invert;
        bool operator<(const CacheKey& rhs) const;
    };
    struct CacheEntry
    {
        std::vector<float> values;
        // The other curve's revision when computed: a changed or replaced other
        // curve at the same address must not hit an old entry.
        uint64_t otherRevision;
    };

    void BuildTableLocked(bool detectShapes);
    void BuildRandomHitsLocked();
    // The random table's entries in the order of their values.
    static const std::vector<uint32_t>& RandomTableOrder();
    int DetectShape() const;
    void MarkEdited();
    void ClearCache();
    static float TableY(const ZelBezierSpline* curve, size_t i);

    std::vector<ZelBezierControlPoint> m_vecPoints;
    std::map<CacheKey, CacheEntry> m_mapDistributionCache;
    std::vector<ZelBezierPoint> m_vecPolygon;
    std::vector<ZelBezierPoint> m_vecTable;
    std::vector<RandomHit> m_vecRandomHits; // per random table entry
    float m_fArea = 0.0f;
    float m_fMinimum = 0.0f;
    float m_fMaximum = 1.0f;
    std::atomic<int> m_nShape{ShapeGeneral};
    std::atomic<uint8_t> m_uiFlags{FlagsAll};
    // Program-wide unique per edit, so cache entries can tell curves apart.
    uint64_t m_uiRevision;
};

#pragma once

#include "ZelBox.h"

#include <memory>
#include <vector>

// One cell of the octree that spreads the ambient-occlusion samples for the
// blur. The root is an ordinary cell; every cell owns its eight children or
// none, and only cells without children hold points. Building runs on one
// thread; Gather only reads, so many threads may gather at once.
class CAmbientOcclusionOctree
{
public:
    // The Gaussian of one blur pass: weight = m_fScale * exp(x) for x =
    // squared distance * m_fFactor (negative); terms with x not above
    // m_fCutoff are left out. Handed to every gather of the pass.
    struct GatherConstants
    {
        float m_fScale = 1.0f;
        float m_fFactor = -1.0f;
        float m_fCutoff = -10.0f;
    };

    // A cell never splits below this depth, whatever it holds.
    static constexpr int kMaxDepth = 10;
    // A cell above this depth splits once it holds more points.
    static constexpr size_t kMaxPoints = 100;

    CAmbientOcclusionOctree() = default;
    explicit CAmbientOcclusionOctree(const ZelBox& bounds, const CAmbientOcclusionOctree* pParent = nullptr);
    CAmbientOcclusionOctree(const CAmbientOcclusionOctree&) = delete;
    CAmbientOcclusionOctree& operator=(const CAmbientOcclusionOctree&) = delete;

    // Adds a point (3 floats) with its value (4 floats), descending from this
    // cell at the depth given. A point outside the bounds lands in the octant
    // its comparisons select; one on a midpoint goes to the upper side.
    void Insert(const float afPosition[3], const float afValue[4], int nDepth);
    // Centre and squared half-diagonal of this cell and all below; once,
    // after the last insertion.
    void ComputeCentres();
    // Adds the weighted values of the points in reach to afOut and answers
    // the sum of the weights used.
    float Gather(const float afPosition[3], const GatherConstants& constants, float afOut[4]) const;

    const ZelBox& GetBounds() const { return m_bounds; }
    const CAmbientOcclusionOctree* GetParent() const { return m_pParent; }
    bool HasChildren() const { return m_pChildren != nullptr; }
    const CAmbientOcclusionOctree& GetChild(int nIndex) const { return m_pChildren[nIndex]; }
    size_t GetPointCount() const { return m_vPoints.size(); }

private:
    struct Point
    {
        float m_afPosition[3];
        float m_afValue[4];
    };

    void Split(int nDepth);

    ZelBox m_bounds;
    const CAmbientOcclusionOctree* m_pParent = nullptr;
    std::unique_ptr<CAmbientOcclusionOctree[]> m_pChildren;
    float m_afCentre[3] = {0.0f, 0.0f, 0.0f};
    float m_fRadiusSquared = 0.0f;
    std::vector<Point> m_vPoints;
};

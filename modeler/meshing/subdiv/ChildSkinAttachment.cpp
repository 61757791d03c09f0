// The parent side of a child branch that grows from a subdivision branch:
// where the child's start axis meets the skin, the hole cut under the
// child's footprint and the hole's boundary handed back as a ring of the
// parent's control vertices; and closing the hole again.

#include "meshing/subdiv/ChildSkinAttachment.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace
{
// Below this determinant a triangle faces away from the ray or lies along it.
const float kMinDeterminant = 1e-6f;
// Patches whose normal is less aligned than this with the search direction
// never lie under a footprint.
const float kMinFacing = 0.25f;

ZelVector3 CornerPosition(const SkinPatch& patch, int nCorner)
{
    return ZelVector3::Load(patch.m_aCorners[nCorner].m_afPosition);
}

ZelVector3 VertexPosition(const SubDivPoint& point)
{
    return ZelVector3::Load(point.m_afValues + SubDivPoint::kPosition);
}

// One-sided ray-triangle test; the parameter along the ray is not limited,
// so a triangle behind the origin counts as well.
bool HitTriangle(const ZelVector3& vOrigin, const ZelVector3& vDirection, const ZelVector3& p0, const ZelVector3& p1,
                 const ZelVector3& p2, float& fU, float& fV)
{
    const ZelVector3 e1 = p1 - p0;
    const ZelVector3 e2 = p2 - p0;
    const ZelVector3 p = Cross(vDirection, e2);
    const float fDet = Dot(e1, p);
    if (fDet < kMinDeterminant)
        return false;
    const ZelVector3 s = vOrigin - p0;
    const float u = Dot(s, p);
    if (u < 0.0f || u > fDet)
        return false;
    const ZelVector3 q = Cross(s, e1);
    const float v = Dot(vDirection, q);
    if (v < 0.0f || u + v > fDet)
        return false;
    fU = u / fDet;
    fV = v / fDet;
    return true;
}

// The footprint on the plane through the hit point across the search
// direction: a circle of the child's radius stretched toward the parent's
// tip and base by the spreads.
class Footprint
{
public:
    Footprint(const ZelVector3& vHit, const ZelVector3& vNormal, const ZelVector3& vAxis, float fRadius, float fUpper,
              float fLower)
        : m_vHit(vHit)
        , m_vNormal(vNormal)
        , m_vAxis(vAxis)
        , m_fRadius(fRadius)
        , m_fUpper(fUpper)
        , m_fLower(fLower)
    {
    }

    ZelVector3 Project(const ZelVector3& x) const
    {
        return x - (Dot(m_vNormal, x) - Dot(m_vNormal, m_vHit)) * m_vNormal;
    }

    // The projected edge (a, b) comes within the footprint's reach.
    bool Touches(const ZelVector3& a, const ZelVector3& b) const
    {
        const ZelVector3 ab = b - a;
        const float t = Dot(m_vHit - a, ab);
        const float fLengthSq = LengthSquared(ab);
        ZelVector3 q = a;
        if (t >= fLengthSq)
            q = b;
        else if (t > 0.0f)
            q = a + ab * t / fLengthSq;
        const float fDistance = Distance(m_vHit, q);
        const float g = Dot(Normalised(m_vHit - q), m_vAxis);
        const float fLimit = g > 0.0f ? m_fRadius * (1.0f + g * m_fUpper) : m_fRadius * (1.0f - g * m_fLower);
        return fDistance < fLimit;
    }

    bool Covers(const SkinPatch& patch) const
    {
        ZelVector3 aCorners[4];
        for (int k = 0; k < 4; ++k)
            aCorners[k] = Project(CornerPosition(patch, k));
        for (int k = 0; k < 4; ++k)
        {
            if (Touches(aCorners[k], aCorners[(k + 1) % 4]))
                return true;
        }
        return false;
    }

private:
    ZelVector3 m_vHit;
    ZelVector3 m_vNormal;
    ZelVector3 m_vAxis;
    float m_fRadius;
    float m_fUpper;
    float m_fLower;
};

// The facing normal of a patch: the unit normal of its first triangle plus
// the (unnormalised) cross product of the second.
ZelVector3 FacingNormal(const SkinPatch& patch)
{
    const ZelVector3 c0 = CornerPosition(patch, 0);
    const ZelVector3 c1 = CornerPosition(patch, 1);
    const ZelVector3 c2 = CornerPosition(patch, 2);
    const ZelVector3 c3 = CornerPosition(patch, 3);
    return Normalised(Normalised(Cross(c0 - c2, c1 - c2)) + Cross(c3 - c2, c0 - c2));
}
} // namespace

int32_t FindSkinHit(const std::vector<SkinPatch>& patches, const ZelVector3& vOrigin, const ZelVector3& vDirection,
                    ZelVector3& vHit)
{
    static const int kTriangles[2][3] = {{2, 1, 0}, {2, 0, 3}};
    for (size_t i = 0; i < patches.size(); ++i)
    {
        const SkinPatch& patch = patches[i];
        if (patch.m_bActive == 0 || patch.m_bBody == 0)
            continue;
        for (const int* pTriangle : kTriangles)
        {
            const ZelVector3 p0 = CornerPosition(patch, pTriangle[0]);
            const ZelVector3 p1 = CornerPosition(patch, pTriangle[1]);
            const ZelVector3 p2 = CornerPosition(patch, pTriangle[2]);
            float u = 0.0f;
            float v = 0.0f;
            if (HitTriangle(vOrigin, vDirection, p0, p1, p2, u, v))
            {
                vHit = p0 * (1.0f - u - v) + p1 * u + p2 * v;
                return static_cast<int32_t>(i);
            }
        }
    }
    return -1;
}

bool CutChildHole(const ControlSkin& skin, const ChildFootprint& footprint, ZelVector3& vStart,
                  std::vector<SubDivPoint>& baseRing, std::vector<int32_t>& coveredPatches)
{
    coveredPatches.clear();
    const ZelVector3 d = footprint.vSearch;
    ZelVector3 vHit;
    const int32_t nHit = FindSkinHit(skin.patches, vStart, d, vHit);
    if (nHit < 0)
        return false;
    vStart = vHit;

    const SkinPatch& hitPatch = skin.patches[static_cast<size_t>(nHit)];
    const ZelVector3 c0 = CornerPosition(hitPatch, 0);
    const ZelVector3 c1 = CornerPosition(hitPatch, 1);
    const ZelVector3 c2 = CornerPosition(hitPatch, 2);
    const ZelVector3 c3 = CornerPosition(hitPatch, 3);
    const ZelVector3 vRingTangent = Normalised((c1 - c0) + (c2 - c3));
    const ZelVector3 vAxisTangent = Normalised((c3 - c0) + (c2 - c1));
    const Footprint reach(vHit, Normalised(d), vAxisTangent, footprint.fRadius, footprint.fUpperSpread,
                          footprint.fLowerSpread);

    std::vector<int32_t> covered;
    for (size_t i = 0; i < skin.patches.size(); ++i)
    {
        const SkinPatch& patch = skin.patches[i];
        if (!(Dot(d, FacingNormal(patch)) >= kMinFacing) || !reach.Covers(patch))
            continue;
        // Another child's hole, a junction or the tip: no room for this one.
        if (patch.m_bActive == 0 || patch.m_bBody == 0)
            return false;
        covered.push_back(static_cast<int32_t>(i));
    }
    if (covered.empty())
        covered.push_back(nHit);

    // Boundary edges (used by one covered patch only) and vertex use counts.
    std::set<std::pair<int32_t, int32_t>> edges;
    std::map<int32_t, int> uses;
    for (int32_t nPatch : covered)
    {
        const size_t p = static_cast<size_t>(nPatch);
        skin.patches[p].m_bActive = 0;
        coveredPatches.push_back(nPatch);
        if (p >= skin.faces.size())
            continue;
        SubDivFace& face = skin.faces[p];
        face.m_bFlag = false;
        for (int k = 0; k < 4; ++k)
        {
            const int32_t a = face.m_anVertices[k];
            const int32_t b = face.m_anVertices[(k + 1) % 4];
            const std::pair<int32_t, int32_t> edge(std::min(a, b), std::max(a, b));
            if (!edges.erase(edge))
                edges.insert(edge);
            ++uses[a];
        }
    }

    // The start: the rim vertex most in line with the ring tangent.
    const size_t nVertices = skin.controlVertices.size();
    int32_t nStart = -1;
    float fBest = -10.0f;
    for (const std::pair<const int32_t, int>& use : uses)
    {
        if (use.second >= 4 || use.first < 0 || static_cast<size_t>(use.first) >= nVertices)
            continue;
        const ZelVector3 x = reach.Project(VertexPosition(skin.controlVertices[static_cast<size_t>(use.first)]));
        const float c = Dot(vRingTangent, Normalised(x - vHit));
        if (c > fBest)
        {
            fBest = c;
            nStart = use.first;
        }
    }
    if (nStart < 0)
        return false;

    // Neighbours along the boundary: the first edge in set order holding a
    // vertex is the one to its smallest neighbour.
    std::map<int32_t, std::set<int32_t>> neighbours;
    for (const std::pair<int32_t, int32_t>& edge : edges)
    {
        neighbours[edge.first].insert(edge.second);
        neighbours[edge.second].insert(edge.first);
    }
    const std::set<int32_t>& startEdges = neighbours[nStart];
    if (startEdges.size() != 2)
        return false;
    const ZelVector3 vStartPosition = VertexPosition(skin.controlVertices[static_cast<size_t>(nStart)]);
    const auto Alignment = [&](int32_t nOther) -> float {
        if (nOther < 0 || static_cast<size_t>(nOther) >= nVertices)
            return -10.0f;
        return Dot(Normalised(VertexPosition(skin.controlVertices[static_cast<size_t>(nOther)]) - vStartPosition),
                   vAxisTangent);
    };
    const int32_t nFirst = *startEdges.begin();
    const int32_t nSecond = *startEdges.rbegin();
    int32_t nNext = Alignment(nFirst) > Alignment(nSecond) ? nFirst : nSecond;

    std::vector<SubDivPoint> ring(1, skin.controlVertices[static_cast<size_t>(nStart)]);
    int32_t nCurrent = nStart;
    for (size_t nSteps = 0; nNext != nStart; ++nSteps)
    {
        if (nNext < 0 || static_cast<size_t>(nNext) >= nVertices || nSteps > edges.size())
            return false; // a face without a control vertex: no ring to hand over
        ring.push_back(skin.controlVertices[static_cast<size_t>(nNext)]);
        neighbours[nCurrent].erase(nNext);
        std::set<int32_t>& onward = neighbours[nNext];
        onward.erase(nCurrent);
        if (onward.empty())
            return false;
        nCurrent = nNext;
        nNext = *onward.begin();
    }
    baseRing.swap(ring);
    return true;
}

void CloseChildHole(std::vector<SkinPatch>& patches, std::vector<SubDivFace>& faces,
                    std::vector<int32_t>& coveredPatches)
{
    for (int32_t nPatch : coveredPatches)
    {
        if (nPatch < 0)
            continue;
        const size_t p = static_cast<size_t>(nPatch);
        if (p < patches.size() && p < faces.size())
        {
            faces[p].m_bFlag = true;
            patches[p].m_bActive = 1;
        }
    }
    coveredPatches.clear();
}

/*
 * Turns a triangle list into a quad list by greedy pairing. BuildQuadIndices computes a normal per
 * triangle and a vertex-to-triangle table, then walks the triangles in order and looks up
 * neighbours through the table. Each neighbour sharing two vertices and facing a similar way goes
 * to FindQuadOrder, which accepts or refuses the four corners and arranges them. A paired flag per
 * triangle keeps every triangle in exactly one entry.
 */
#include "assets/MeshQuads.h"

#include "ZelVector3.h"

#include <algorithm>
#include <vector>


namespace
{
const float kPairingDot = 0.9f;

// The triangles that use each vertex, each triangle once per vertex.
struct VertexTriangles
{
    // Vertex v owns the entries of m_vTriangles from m_vOffsets[v] up to, not including,
    // m_vOffsets[v + 1]. Triangles (0, 1, 2) and (2, 1, 3) give offsets 0, 1, 3, 5, 6 and
    // triangles 0, 0, 1, 0, 1, 1.
    std::vector<uint32_t> m_vOffsets; // vertex count + 1
    std::vector<uint32_t> m_vTriangles;

    VertexTriangles(const std::vector<uint32_t>& vIndices, size_t nTriangles, size_t nVertices)
        : m_vOffsets(nVertices + 1, 0)
    {
        auto forEachCorner = [&](auto visit) {
            for (size_t t = 0; t < nTriangles; ++t)
            {
                const uint32_t* p = &vIndices[3 * t];
                visit(p[0], t);
                // A repeated index is visited once, so (5, 5, 7) is listed a single time under
                // vertex 5.
                if (p[1] != p[0])
                    visit(p[1], t);
                if (p[2] != p[0] && p[2] != p[1])
                    visit(p[2], t);
            }
        };
        forEachCorner([this](uint32_t v, size_t) { ++m_vOffsets[v + 1]; });
        for (size_t v = 0; v < nVertices; ++v)
            m_vOffsets[v + 1] += m_vOffsets[v];
        m_vTriangles.resize(m_vOffsets[nVertices]);
        // The write positions advance in a copy, because m_vOffsets must keep the start of each
        // vertex's range.
        std::vector<uint32_t> vFill(m_vOffsets.begin(), m_vOffsets.end() - 1);
        forEachCorner([&](uint32_t v, size_t t) { m_vTriangles[vFill[v]++] = static_cast<uint32_t>(t); });
    }
};

bool Contains(const uint32_t* pTriangle, uint32_t uiIndex)
{
    return pTriangle[0] == uiIndex || pTriangle[1] == uiIndex || pTriangle[2] == uiIndex;
}

// Normal of the corner at b between the edges to a and c.
ZelVector3 CornerNormal(const ZelVector3& a, const ZelVector3& b, const ZelVector3& c)
{
    return Normalised(Cross(a - b, c - b));
}
} // namespace

float LargestTriangleAngle(const SMeshVertex& a, const SMeshVertex& b, const SMeshVertex& c)
{
    const float fA = AngleDegrees(b.Position - a.Position, c.Position - a.Position);
    const float fB = AngleDegrees(a.Position - b.Position, c.Position - b.Position);
    const float fC = AngleDegrees(a.Position - c.Position, b.Position - c.Position);
    return std::max(fA, std::max(fB, fC));
}

bool FindQuadOrder(const ZelVector3& faceNormal, const SMeshLod& lod, uint32_t auiQuad[4])
{
    for (int k = 0; k < 4; ++k)
    {
        if (auiQuad[k] >= lod.Vertices.size())
            return false;
    }
    // The six cyclic orders that keep the first vertex first.
    static const int s_aanOrders[6][4] = {{0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3},
                                          {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 3, 2, 1}};
    // A convex quad passes in both directions around its outline, so the first order that passes
    // may still be wound against the face; that is settled after the loop.
    const int* pWinner = nullptr;
    for (const int* pOrder : s_aanOrders)
    {
        ZelVector3 aCorner[4];
        for (int k = 0; k < 4; ++k)
            aCorner[k] = lod.Vertices[auiQuad[pOrder[k]]].Position;
        bool bConvex = true;
        ZelVector3 previous = CornerNormal(aCorner[0], aCorner[1], aCorner[2]);
        for (int k = 1; k < 4 && bConvex; ++k)
        {
            const ZelVector3 normal = CornerNormal(aCorner[k], aCorner[(k + 1) % 4], aCorner[(k + 2) % 4]);
            // Neighbouring corners must turn the same way, within 90 degrees of each other. A
            // corner on a straight line has a zero normal, gives 0 and passes.
            bConvex = Dot(normal, previous) >= 0.0f;
            previous = normal;
        }
        if (bConvex)
        {
            pWinner = pOrder;
            break;
        }
    }
    if (pWinner == nullptr)
        return false;

    uint32_t q[4] = {auiQuad[pWinner[0]], auiQuad[pWinner[1]], auiQuad[pWinner[2]], auiQuad[pWinner[3]]};
    auto at = [&lod, &q](int k) -> const SMeshVertex& { return lod.Vertices[q[k]]; };
    // CornerNormal takes its cross product the opposite way round from the face normals of
    // BuildQuadIndices, so a positive dot product means the winding is reversed. Swapping the
    // outer and inner pairs turns q0 q1 q2 q3 into q3 q2 q1 q0.
    if (Dot(CornerNormal(at(0).Position, at(1).Position, at(2).Position), faceNormal) > 0.0f)
    {
        std::swap(q[0], q[3]);
        std::swap(q[1], q[2]);
    }
    const float fSplit02 =
        std::max(LargestTriangleAngle(at(0), at(1), at(2)), LargestTriangleAngle(at(0), at(2), at(3)));
    const float fSplit13 =
        std::max(LargestTriangleAngle(at(1), at(2), at(3)), LargestTriangleAngle(at(1), at(3), at(0)));
    // A rhombus with 60 degrees at q0 and q2 has a largest angle of 120 when split 0-2 and 60 when
    // split 1-3, so it is stored as q1 q2 q3 q0. Rotating keeps the winding; a tie keeps q0 first.
    const int nFirst = fSplit02 > fSplit13 ? 1 : 0;
    for (int k = 0; k < 4; ++k)
        auiQuad[k] = q[(nFirst + k) % 4];
    return true;
}

void BuildQuadIndices(SMeshLod& lod)
{
    lod.QuadIndices.clear();
    const std::vector<uint32_t>& vIndices = lod.Indices;
    const size_t nTriangles = vIndices.size() / 3;
    const size_t nVertices = lod.Vertices.size();
    if (nTriangles == 0)
        return;
    // Checked before anything is indexed, as the normals and the vertex table rely on it.
    for (size_t i = 0; i < 3 * nTriangles; ++i)
    {
        if (vIndices[i] >= nVertices)
            return;
    }

    std::vector<ZelVector3> vNormals(nTriangles);
    for (size_t t = 0; t < nTriangles; ++t)
    {
        const ZelVector3& a = lod.Vertices[vIndices[3 * t]].Position;
        const ZelVector3& b = lod.Vertices[vIndices[3 * t + 1]].Position;
        const ZelVector3& c = lod.Vertices[vIndices[3 * t + 2]].Position;
        vNormals[t] = Normalised(Cross(c - b, a - b));
    }
    const VertexTriangles incidence(vIndices, nTriangles, nVertices);
    std::vector<char> vPaired(nTriangles, 0);
    std::vector<uint32_t> vNear; // reused: unpaired triangles at T's corners
    lod.QuadIndices.reserve(4 * nTriangles);

    for (size_t t = 0; t < nTriangles; ++t)
    {
        if (vPaired[t])
            continue;
        const uint32_t* pT = &vIndices[3 * t];
        // A candidate holds at least two of T's three indices: it appears at
        // two or more of T's corners.
        vNear.clear();
        for (int k = 0; k < 3; ++k)
        {
            const uint32_t v = pT[k];
            for (uint32_t i = incidence.m_vOffsets[v]; i < incidence.m_vOffsets[v + 1]; ++i)
            {
                const uint32_t u = incidence.m_vTriangles[i];
                if (u != t && !vPaired[u])
                    vNear.push_back(u);
            }
        }
        // Sorting puts repeats side by side and the lowest triangle first: in 3, 7, 7, 9 only 7
        // has a run of two and shares two corners.
        std::sort(vNear.begin(), vNear.end());
        for (size_t i = 0; i < vNear.size() && !vPaired[t];)
        {
            const uint32_t u = vNear[i];
            size_t nEnd = i;
            while (nEnd < vNear.size() && vNear[nEnd] == u)
                ++nEnd;
            // A triangle with a repeated index has a zero normal, so its dot product of 0 keeps it
            // from pairing, even though its doubled corner counts neighbours twice.
            const bool bCandidate = nEnd - i >= 2 && Dot(vNormals[u], vNormals[t]) > kPairingDot;
            i = nEnd;
            if (!bCandidate)
                continue;
            const uint32_t* pU = &vIndices[3 * static_cast<size_t>(u)];
            int nOther = 0;
            while (nOther < 3 && Contains(pT, pU[nOther]))
                ++nOther;
            // Both triangles use the same vertices, so there is no fourth corner.
            if (nOther == 3)
                continue;
            uint32_t auiQuad[4] = {pT[0], pT[1], pT[2], pU[nOther]};
            if (FindQuadOrder(vNormals[t], lod, auiQuad))
            {
                lod.QuadIndices.insert(lod.QuadIndices.end(), auiQuad, auiQuad + 4);
                vPaired[t] = 1;
                vPaired[u] = 1;
            }
        }
        if (!vPaired[t])
        {
            lod.QuadIndices.insert(lod.QuadIndices.end(), {pT[0], pT[1], pT[2], pT[2]});
            // Without this mark a later neighbour could still pair with this triangle and list its
            // face twice.
            vPaired[t] = 1;
        }
    }
}

#pragma once

// Node skins built from plain position and index lists for the geometry tests.

#include "ZelVector3.h"
#include "node/NodeSkin.h"

#include <cstdint>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace TestSkins
{
using Point = ZelVector3;

// Vertices at the given positions (complete defaults otherwise, normal +z)
// and the given triangle indices.
inline void Fill(NodeSkin& skin, const std::vector<Point>& vPositions, const std::vector<std::uint32_t>& vIndices)
{
    skin.ResizeVertices(static_cast<std::uint32_t>(vPositions.size()));
    for (std::size_t i = 0; i < vPositions.size(); ++i)
    {
        NodeSkinVertex& v = skin.GetVertices()[i];
        v.InitComplete();
        v.m_afPosition[0] = vPositions[i].x;
        v.m_afPosition[1] = vPositions[i].y;
        v.m_afPosition[2] = vPositions[i].z;
        skin.GetExtras()[i] = NodeSkinVertexExtra();
    }
    skin.ResizeIndices(static_cast<std::uint32_t>(vIndices.size()));
    if (!vIndices.empty())
        std::memcpy(skin.GetIndices(), vIndices.data(), 4 * vIndices.size());
}

// Appends one triangle with its own three vertices; returns its first index.
inline std::uint32_t AddTriangle(std::vector<Point>& vPositions, std::vector<std::uint32_t>& vIndices, Point a,
                                 Point b, Point c)
{
    const std::uint32_t uiBase = static_cast<std::uint32_t>(vPositions.size());
    const std::uint32_t uiFirst = static_cast<std::uint32_t>(vIndices.size());
    vPositions.insert(vPositions.end(), {a, b, c});
    vIndices.insert(vIndices.end(), {uiBase, uiBase + 1, uiBase + 2});
    return uiFirst;
}

// A closed sphere of radius r around the origin, triangles facing outwards,
// with 2 * nRings * nSegments triangles (fewer at the poles' degenerate rows,
// which are kept).
inline void Sphere(NodeSkin& skin, float r, int nRings, int nSegments)
{
    std::vector<Point> vPositions;
    std::vector<std::uint32_t> vIndices;
    for (int i = 0; i <= nRings; ++i)
    {
        const float fTheta = 3.14159265f * static_cast<float>(i) / static_cast<float>(nRings);
        for (int j = 0; j < nSegments; ++j)
        {
            const float fPhi = 2.0f * 3.14159265f * static_cast<float>(j) / static_cast<float>(nSegments);
            vPositions.push_back({r * std::sin(fTheta) * std::cos(fPhi), r * std::sin(fTheta) * std::sin(fPhi),
                                  r * std::cos(fTheta)});
        }
    }
    auto at = [nSegments](int i, int j) { return static_cast<std::uint32_t>(i * nSegments + (j % nSegments)); };
    for (int i = 0; i < nRings; ++i)
        for (int j = 0; j < nSegments; ++j)
        {
            vIndices.insert(vIndices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            vIndices.insert(vIndices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    Fill(skin, vPositions, vIndices);
    // Outward normals.
    for (std::uint32_t k = 0; k < skin.GetVertexCount(); ++k)
    {
        NodeSkinVertex& v = skin.GetVertices()[k];
        for (int a = 0; a < 3; ++a)
            v.m_afNormal[a] = v.m_afPosition[a] / r;
    }
}

// nCount random triangles of edge up to fMaxEdge inside [-fExtent, fExtent]^3.
inline void RandomTriangles(NodeSkin& skin, int nCount, float fExtent, float fMaxEdge, unsigned uiSeed)
{
    std::mt19937 rng(uiSeed);
    std::uniform_real_distribution<float> centre(-fExtent, fExtent);
    std::uniform_real_distribution<float> offset(-fMaxEdge / 2.0f, fMaxEdge / 2.0f);
    std::vector<Point> vPositions;
    std::vector<std::uint32_t> vIndices;
    for (int t = 0; t < nCount; ++t)
    {
        const Point c{centre(rng), centre(rng), centre(rng)};
        Point p[3];
        for (Point& q : p)
            q = {c.x + offset(rng), c.y + offset(rng), c.z + offset(rng)};
        AddTriangle(vPositions, vIndices, p[0], p[1], p[2]);
    }
    Fill(skin, vPositions, vIndices);
}
} // namespace TestSkins

/*
 * Fills a skin that the caller owns, in one pass: vertices, then indices, and last the plane
 * cache, bounds and octree, which need the finished geometry. nGrid must be at least 1, because
 * the coordinates divide by it.
 */
#pragma once

#include "ZelBox.h"
#include "HostServices.h"
#include "UnownedHostServices.h"
#include "node/NodeSkin.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// A rippled square of 20 x 20 in the plane z = 0, facing +z, of
// 2 x nGrid x nGrid triangles, with its plane cache and octree (what mesh
// forces query).
inline void RippledFloor(NodeSkin& skin, int nGrid)
{
    const int n = nGrid + 1;
    skin.ResizeVertices(static_cast<std::uint32_t>(n * n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            NodeSkinVertex& v = skin.GetVertices()[j * n + i];
            v.InitComplete();
            const float x = -10.0f + 20.0f * static_cast<float>(i) / static_cast<float>(nGrid);
            const float y = -10.0f + 20.0f * static_cast<float>(j) / static_cast<float>(nGrid);
            ZelVector3(x, y, 0.1f * std::sin(x) * std::cos(y)).Store(v.m_afPosition);
            skin.GetExtras()[j * n + i] = NodeSkinVertexExtra();
        }
    std::vector<std::uint32_t> vIndices;
    for (int j = 0; j < nGrid; ++j)
        for (int i = 0; i < nGrid; ++i)
        {
            const std::uint32_t a = static_cast<std::uint32_t>(j * n + i);
            const std::uint32_t un = static_cast<std::uint32_t>(n);
            // Both triangles share the diagonal from a to a + 1 + un and wind counter-clockwise
            // seen from +z. With nGrid = 2, n is 3 and the first cell gives 0, 1, 4 and 0, 4, 3.
            vIndices.insert(vIndices.end(), {a, a + 1, a + 1 + un, a, a + 1 + un, a + un});
        }
    skin.ResizeIndices(static_cast<std::uint32_t>(vIndices.size()));
    std::memcpy(skin.GetIndices(), vIndices.data(), 4 * vIndices.size());
    skin.BuildPlaneCache();
    ZelBox box;
    skin.ExpandBounds(box);
    skin.BuildOctree(UnownedHostServices(), box);
}

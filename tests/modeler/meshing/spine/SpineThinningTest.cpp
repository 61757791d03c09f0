// Thinning a level's spine points on hand-made parts.

#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"
#include "meshing/spine/SpineThinning.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// A direction in the x-z plane, fDegrees off +z.
ZelVector3 Tilted(float fDegrees)
{
    const float a = fDegrees * 0.0174532925f;
    return ZelVector3(std::sin(a), 0.0f, std::cos(a));
}

// A part of points 0..n-1 at distance k each, the directions given in
// degrees off +z, and a ring of 4 vertices per point at (k + 1, 0, 0).
std::unique_ptr<SpinePart> Points(const std::vector<float>& vTilts, int32_t nFrondStart, int32_t nFrondEnd)
{
    auto pPart = std::make_unique<SpinePart>();
    for (size_t k = 0; k < vTilts.size(); ++k)
    {
        SpineVertex point;
        point.m_fDistance = static_cast<float>(k);
        point.m_fPercent = static_cast<float>(k) / static_cast<float>(vTilts.size() - 1);
        Tilted(vTilts[k]).Store(point.m_mFrame.m_af + 6);
        point.m_nFirstRingVertex = static_cast<int32_t>(4 * k);
        point.m_nRingVertexCount = 4;
        pPart->m_vSpine.push_back(point);
    }
    pPart->m_nFrondStart = nFrondStart;
    pPart->m_nFrondEnd = nFrondEnd;
    pPart->m_pBranchSkin = std::make_unique<NodeSkin>();
    pPart->m_pBranchSkin->ResizeVertices(static_cast<uint32_t>(4 * vTilts.size()));
    for (uint32_t i = 0; i < pPart->m_pBranchSkin->GetVertexCount(); ++i)
    {
        NodeSkinVertex& vertex = pPart->m_pBranchSkin->GetVertices()[i];
        vertex.InitComplete();
        vertex.m_afPosition[0] = static_cast<float>(i / 4 + 1);
    }
    return pPart;
}

std::vector<int> KeptPoints(const SpinePart& part)
{
    std::vector<int> v;
    for (const SpineVertex& point : part.m_vSpine)
        v.push_back(static_cast<int>(point.m_fDistance));
    return v;
}
} // namespace

// An optimisation of 1 (a threshold of 15 degrees) on hand-made parts: which
// points go, where the frond range ends up, which rings are cleared.

TEST(SpineThinning, PointsBelowTheThresholdGoWithTheirRings)
{
    struct Case
    {
        const char* pName;
        std::vector<float> vTilts;
        int32_t nFrondStart;
        int32_t nFrondEnd;
        bool bWelded;
        int32_t nWeldSamples;
        bool bFork; // the part is fork 1 of a bifurcated node
        std::vector<int> vKept;
        int32_t nNewFrondStart;
        int32_t nNewFrondEnd;
    };
    const std::vector<float> straight(6, 0.0f);
    const Case cases[] = {
        {"straight", straight, -1, -1, false, 1, false, {0, 5}, -1, -1},
        {"frond ends stay", straight, 2, 4, false, 1, false, {0, 2, 4, 5}, 1, 2},
        {"weld zone stays", straight, -1, -1, true, 3, false, {0, 1, 2, 5}, -1, -1},
        {"weld zone without welding", straight, -1, -1, false, 3, false, {0, 5}, -1, -1},
        {"a fork keeps its second point", straight, -1, -1, false, 1, true, {0, 1, 5}, -1, -1},
        {"a bend above the threshold stays", {0, 0, 0, 20, 20, 20}, -1, -1, false, 1, false, {0, 3, 5}, -1, -1},
        // Each bend is measured from the last point kept.
        {"small bends add up", {0, 10, 20, 30, 40, 50}, -1, -1, false, 1, false, {0, 2, 4, 5}, -1, -1},
        {"two points", {0, 0}, -1, -1, false, 1, false, {0, 1}, -1, -1},
    };
    SpineMeshSettings settings;
    settings.m_fOptimization = 1.0f;
    for (const Case& c : cases)
    {
        SpineLod lod;
        lod.m_nWeldSamples = c.nWeldSamples;
        const int nPart = c.bFork ? 1 : 0;
        if (c.bFork)
        {
            lod.m_apParts[0] = Points({0, 0}, -1, -1);
            lod.m_apParts[2] = Points({0, 0}, -1, -1);
        }
        lod.m_apParts[nPart] = Points(c.vTilts, c.nFrondStart, c.nFrondEnd);
        SpineThinning::Thin(settings, 0.0f, c.bWelded, c.bFork ? 3 : 1, lod);

        const SpinePart& part = *lod.m_apParts[nPart];
        EXPECT_EQ(c.vKept, KeptPoints(part)) << c.pName;
        EXPECT_EQ(c.nNewFrondStart, part.m_nFrondStart) << c.pName;
        EXPECT_EQ(c.nNewFrondEnd, part.m_nFrondEnd) << c.pName;
        // A dropped point's ring is cleared in place; kept rings stay.
        for (size_t k = 0; k < c.vTilts.size(); ++k)
        {
            const bool bKept = std::find(c.vKept.begin(), c.vKept.end(), static_cast<int>(k)) != c.vKept.end();
            const float fX = part.m_pBranchSkin->GetVertices()[4 * k].m_afPosition[0];
            EXPECT_EQ(bKept ? static_cast<float>(k + 1) : 0.0f, fX) << c.pName << ", ring " << k;
        }
    }
}

/*
 * Closes the gap between a trunk (part 0) and its two forks (parts 1 and 2) by moving ring
 * vertices in place in the parts' branch skins. SetJoinPoints stores the two points whose line
 * ShapeWebs bulges towards, so it has to run first. Complete comes last: it copies the trunk's end
 * ring as SpreadEndRing left it, and averages the inner fork vertices that ShapeWebs placed. Rings
 * are found through Ring and EndRing, which give null for a ring that isn't there.
 */
#include "meshing/spine/BifurcationWeb.h"

#include "HostConsole.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"
#include "meshing/spine/WeldVertexFrames.h"
#include "node/NodeSkin.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
const float kPi = 3.14159265358979323846f;

ZelVector3 Position(const NodeSkinVertex& vertex)
{
    return ZelVector3::Load(vertex.m_afPosition);
}

// Ring k of a part, or null when the part has no skin or no such ring.
NodeSkinVertex* Ring(SpinePart* pPart, size_t k, int32_t& nCount)
{
    // Set before the checks, so a null result comes with a count of 0.
    nCount = 0;
    if (pPart == nullptr || !pPart->m_pBranchSkin || k >= pPart->m_vSpine.size())
        return nullptr;
    const SpineVertex& point = pPart->m_vSpine[k];
    // The ring must lie wholly inside the skin, as callers index the returned pointer with nothing
    // but the count to go by.
    if (point.m_nFirstRingVertex < 0 || point.m_nRingVertexCount <= 0 ||
        static_cast<uint32_t>(point.m_nFirstRingVertex + point.m_nRingVertexCount) >
            pPart->m_pBranchSkin->GetVertexCount())
        return nullptr;
    nCount = point.m_nRingVertexCount;
    return pPart->m_pBranchSkin->GetVertices() + point.m_nFirstRingVertex;
}

NodeSkinVertex* EndRing(SpinePart* pPart, int32_t& nCount)
{
    nCount = 0;
    if (pPart == nullptr || pPart->m_vSpine.empty())
        return nullptr;
    return Ring(pPart, pPart->m_vSpine.size() - 1, nCount);
}

void CopyFrame(const NodeSkinVertex& from, NodeSkinVertex& to)
{
    std::copy(from.m_afNormal, from.m_afNormal + 3, to.m_afNormal);
    std::copy(from.m_afBinormal, from.m_afBinormal + 3, to.m_afBinormal);
    std::copy(from.m_afTangent, from.m_afTangent + 3, to.m_afTangent);
}

// The binormal and tangent made square to the vertex's normal.
void RebuildFrame(NodeSkinVertex& vertex)
{
    const ZelVector3 vNormal = ZelVector3::Load(vertex.m_afNormal);
    // The normal is kept and has to be final by now. The second cross product leaves the part of
    // the old tangent that is square to the normal, so the tangent keeps its general direction.
    const ZelVector3 vBinormal = Normalised(Cross(vNormal, ZelVector3::Load(vertex.m_afTangent)));
    const ZelVector3 vTangent = Normalised(Cross(vBinormal, vNormal));
    vBinormal.Store(vertex.m_afBinormal);
    vTangent.Store(vertex.m_afTangent);
}

// The web of fork 1 (left) or 2 (right); T the web thickness, W its angle.
void ShapeWeb(float T, float W, SpineLod& lod, int nFork)
{
    int32_t e = 0;
    int32_t eFirst = 0;
    int32_t eSecond = 0;
    const NodeSkinVertex* pEnd = EndRing(lod.m_apParts[0].get(), e);
    NodeSkinVertex* pFirst = Ring(lod.m_apParts[nFork].get(), 0, eFirst);
    const NodeSkinVertex* pSecond = Ring(lod.m_apParts[nFork].get(), 1, eSecond);
    if (pEnd == nullptr || pFirst == nullptr || pSecond == nullptr)
        return;
    // For a ring of 9, c is 4. The left fork's inner vertices are then 1 to 3 and the right fork's
    // 5 to 7, with d = 4 for both, so s takes the values 0.25, 0.5 and 0.75.
    const int32_t c = eFirst / 2;
    // c also indexes the trunk's end ring below, which may have a different count.
    if (c >= e)
        return;
    const bool bLeft = nFork == 1;
    const int32_t d = bLeft ? c : eFirst - c - 1;
    const int32_t nFirstIndex = bLeft ? 1 : c + 1;
    const int32_t nLastIndex = bLeft ? c - 1 : eFirst - 2;
    if (d <= 0 || nLastIndex < nFirstIndex)
        return;
    float fMaxSine = 0.0f;
    // The largest sine the vertices really reach. With d = 3 they sit at 1/3 and 2/3 and reach
    // about 0.866; dividing by it lets the bulge still peak at W.
    for (int32_t i = nFirstIndex; i <= nLastIndex; ++i)
        fMaxSine = std::max(fMaxSine, std::sin(kPi * static_cast<float>(i - nFirstIndex + 1) / static_cast<float>(d)));

    // The right fork runs from crotch point c back to 0. Its vertex n - k thus falls on the same
    // spot as the left fork's vertex k, the pairs that Complete later merges.
    const ZelVector3 vStart = Position(pEnd[bLeft ? 0 : c]);
    const ZelVector3 vEnd = Position(pEnd[bLeft ? c : 0]);
    const ZelVector3 A = lod.m_vJoinPointA;
    const ZelVector3 vRidge = lod.m_vJoinPointB - A;
    const float fRidge = Dot(vRidge, vRidge);
    for (int32_t i = nFirstIndex; i <= nLastIndex && i < eSecond; ++i)
    {
        const float s = static_cast<float>(i - nFirstIndex + 1) / static_cast<float>(d);
        // An S-curve that crowds the vertices towards both ends. At s = 0.25 it gives about 0.047;
        // T = 1 uses that, T = 0 keeps the even 0.25 and T = 0.5 lands at about 0.149.
        const float fStep = 1.0f / (1.0f + std::exp(6.0f - 12.0f * s));
        const float fSpaced = fStep + (1.0f - T) * (s - fStep);
        const ZelVector3 X = vStart + (vEnd - vStart) * fSpaced;
        // Coincident join points give no ridge: the web stays on the line.
        const ZelVector3 Q = fRidge > 0.0f ? A + vRidge * (Dot(X - A, vRidge) / fRidge) : X;
        // The share of the way from the straight line to the ridge: 0 stays on the line, 1 reaches
        // Q.
        const float fBulge = fMaxSine > 0.0f ? W * std::sin(kPi * s) / fMaxSine : 0.0f;
        const ZelVector3 Y = X + (Q - X) * fBulge;

        NodeSkinVertex& vertex = pFirst[i];
        const ZelVector3 V = Position(pSecond[i]);
        // The old spoke length, so it must be taken before the new position is stored. A spoke of
        // zero length has no ratio, and its vertex is left where it is.
        const float D = Distance(V, Position(vertex));
        if (D == 0.0f)
            continue;
        // A spoke that grows from 2 to 3 gives 1.5, and the texture coordinate moves 1.5 times as
        // far from the second ring's, which keeps the texture's density along the spoke.
        const float fStretch = Distance(Y, V) / D;
        for (int k = 0; k < 2; ++k)
            vertex.m_afTexCoord[k] =
                pSecond[i].m_afTexCoord[k] + (vertex.m_afTexCoord[k] - pSecond[i].m_afTexCoord[k]) * fStretch;
        Y.Store(vertex.m_afPosition);
    }
}
} // namespace

void BifurcationWeb::SpreadEndRing(const SpineMeshSettings& settings, float fForkAlignment, SpineLod& lod)
{
    SpinePart* pMain = lod.m_apParts[0].get();
    if (pMain == nullptr || pMain->m_vSpine.size() < 2)
        return;
    int32_t e = 0;
    int32_t nBefore = 0;
    NodeSkinVertex* pEnd = EndRing(pMain, e);
    const NodeSkinVertex* pBefore = Ring(pMain, pMain->m_vSpine.size() - 2, nBefore);
    int32_t anFork[2] = {};
    const NodeSkinVertex* apFork[2] = {Ring(lod.m_apParts[1].get(), 1, anFork[0]),
                                       Ring(lod.m_apParts[2].get(), 1, anFork[1])};
    if (pEnd == nullptr || pBefore == nullptr || e < 3)
        return;
    // Spread 0.5 with alignment 0.2 leaves a pull of 0.4.
    const float fSpread = settings.m_fWebSpread * (1.0f - fForkAlignment);
    const int32_t c = e / 2;
    for (int32_t i = 1; i <= e - 2; ++i)
    {
        const int nFork = i < c ? 1 : 0; // the right fork below the second crotch point
        // The rings may differ in count, so a vertex without a partner in both neighbour rings
        // stays put.
        if (i == c || i >= nBefore || apFork[nFork] == nullptr || i >= anFork[nFork])
            continue;
        // The pull fades to nothing at the crotch points and peaks between them: for e = 9 the
        // sine part is 1 at i = 2 and 6, and 0 at i = 4.
        const float w = fSpread * std::fabs(std::sin(2.0f * kPi * static_cast<float>(i) / static_cast<float>(e - 1)));
        const ZelVector3 vMiddle = (Position(pBefore[i]) + Position(apFork[nFork][i])) * 0.5f;
        const ZelVector3 v = Position(pEnd[i]);
        (v + (vMiddle - v) * w).Store(pEnd[i].m_afPosition);
    }
}

void BifurcationWeb::SetJoinPoints(SpineLod& lod)
{
    const ZelVector3 P = lod.m_vBifurcationPoint;
    const ZelVector3 A = lod.m_vBifurcationAxis;
    const float fAxis = Dot(A, A);
    ZelVector3 aQ[2];
    for (int k = 1; k <= 2; ++k)
    {
        int32_t nCount = 0;
        const NodeSkinVertex* pRing = Ring(lod.m_apParts[k].get(), 1, nCount);
        // A fork without a second ring keeps the default value of its point, which still enters
        // the average below.
        if (pRing == nullptr)
            continue;
        float fBest = FLT_MAX;
        for (int32_t j = 0; j < nCount; ++j)
        {
            const ZelVector3 v = Position(pRing[j]);
            // The foot of v on the axis line. With P at the origin, A = (0, 0, 2) and v = (1, 0,
            // 3), s is 6 / 4 = 1.5 and q is (0, 0, 3). An axis of zero length gives P itself.
            const float s = fAxis != 0.0f ? Dot(v - P, A) / fAxis : 0.0f;
            const ZelVector3 q = P + s * A;
            const float d = Distance(q, v);
            if (j == 0 || d < fBest)
            {
                fBest = d;
                aQ[k - 1] = q;
            }
        }
    }
    // A trunk without an end ring gives no width: both points at the middle.
    ZelVector3 D;
    int32_t e = 0;
    // Vertices 0 and e / 2 are the two crotch points, which SpreadEndRing leaves in place, so D
    // does not depend on whether it has run.
    if (const NodeSkinVertex* pEnd = EndRing(lod.m_apParts[0].get(), e))
        D = Position(pEnd[e / 2]) - Position(pEnd[0]);
    const ZelVector3 M = (aQ[0] + aQ[1]) * 0.5f;
    lod.m_vJoinPointA = M - D;
    lod.m_vJoinPointB = M + D;
}

void BifurcationWeb::ShapeWebs(const SpineMeshSettings& settings, SpineLod& lod)
{
    ShapeWeb(settings.m_fWebThickness, settings.m_fWebAngle, lod, 1);
    ShapeWeb(settings.m_fWebThickness, settings.m_fWebAngle, lod, 2);
}

void BifurcationWeb::Complete(SpineLod& lod, bool bNextLevelDropsBranch, HostConsole& console, const char* pName)
{
    SpinePart* pMain = lod.m_apParts[0].get();
    int32_t e0 = 0;
    int32_t e1 = 0;
    int32_t e2 = 0;
    NodeSkinVertex* pTrunk = EndRing(pMain, e0);
    NodeSkinVertex* pLeft = Ring(lod.m_apParts[1].get(), 0, e1);
    NodeSkinVertex* pRight = Ring(lod.m_apParts[2].get(), 0, e2);
    if (pTrunk == nullptr || pLeft == nullptr || pRight == nullptr)
        return;
    // Both count checks come before the first write, so a refused level keeps its vertices as they
    // were.
    if (e1 != e0 || e2 != e1)
    {
        ZelPrintf(&console, "<warning> node '%s' failed to complete bifurcation due to mismatched segment counts.\n",
                  pName);
        return;
    }
    // The count is of vertices, with the last one closing the ring: 8 vertices are 7 segments,
    // which can't be split evenly at c.
    if (e1 % 2 == 0)
    {
        ZelPrintf(
            &console,
            "<warning> node '%s' failed to complete bifurcation due to an odd segment count at the bifurcation spot.\n",
            pName);
        return;
    }
    const int32_t n = e0 - 1;
    const int32_t c = e0 / 2;
    const bool bSpineLod = bNextLevelDropsBranch;
    const ZelVector3 vSpineEnd = pMain->m_vSpine.back().m_vPosition;

    // The position is copied first because the next-level position below may be taken from it.
    auto takeOver = [&](NodeSkinVertex& fork, NodeSkinVertex& trunk) {
        std::copy(trunk.m_afPosition, trunk.m_afPosition + 3, fork.m_afPosition);
        std::copy(trunk.m_afTexCoord, trunk.m_afTexCoord + 2, fork.m_afTexCoord);
        WeldVertexFrames(fork, trunk);
        if (bSpineLod)
            vSpineEnd.Store(fork.m_afLodPosition);
        else
            std::copy(fork.m_afPosition, fork.m_afPosition + 3, fork.m_afLodPosition);
    };
    // For 9 vertices the left fork takes trunk vertices 4 to 8 and 0, the right fork 0 to 4 and 8.
    // Left 1 to 3 and right 5 to 7 remain for the web.
    for (int32_t g = c; g <= n; ++g)
        takeOver(pLeft[g], pTrunk[g]);
    takeOver(pLeft[0], pTrunk[0]);
    takeOver(pRight[n], pTrunk[n]);
    for (int32_t g = 0; g <= c; ++g)
        takeOver(pRight[g], pTrunk[g]);

    for (int32_t k = 1; k <= c - 1; ++k)
    {
        NodeSkinVertex& left = pLeft[k];
        // The forks run along the web in opposite directions: with n = 8, left 1 meets right 7 and
        // left 3 meets right 5.
        NodeSkinVertex& right = pRight[n - k];
        const ZelVector3 vMiddle = (Position(left) + Position(right)) * 0.5f;
        vMiddle.Store(left.m_afPosition);
        vMiddle.Store(right.m_afPosition);
        if (!bSpineLod)
        {
            vMiddle.Store(left.m_afLodPosition);
            vMiddle.Store(right.m_afLodPosition);
        }
        // Both sides share the right fork's normal so that the shading has no edge along the web.
        // Each then squares its own tangent to it, so the normal must be copied first.
        std::copy(right.m_afNormal, right.m_afNormal + 3, left.m_afNormal);
        RebuildFrame(left);
        RebuildFrame(right);
    }

    // Vertices 0 and n of the three rings meet at one seam, so their frames are evened out after
    // the loops above. The copies read what the weld leaves behind and must follow it.
    WeldVertexFrames(pLeft[0], pTrunk[0]);
    CopyFrame(pLeft[0], pRight[0]);
    CopyFrame(pTrunk[0], pLeft[n]);
    CopyFrame(pTrunk[0], pRight[n]);
    CopyFrame(pTrunk[0], pTrunk[n]);
    // The other crotch point, where vertex c of the three rings meets.
    WeldVertexFrames(pLeft[c], pTrunk[c]);
    CopyFrame(pLeft[c], pRight[c]);
}

// The junction of a subdivision branch with its parent's skin: the texture
// V at the hole, the patches closing the gap and their smoothing.

#include "meshing/subdiv/SkinJunction.h"

#include "meshing/subdiv/SkinPatchCornerFill.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kTwoPi = 6.2831855f;
const int kJunctionSmoothingPasses = 10;

ZelVector3 PointPosition(const SubDivPoint& point)
{
    return ZelVector3::Load(point.m_afValues + SubDivPoint::kPosition);
}

// The stored position is left alone, so CornerPosition keeps returning the place before the move.
void AddAuxOffset(SkinPatchCorner& corner, const ZelVector3& vOffset)
{
    (ZelVector3::Load(corner.m_afAuxOffset) + vOffset).Store(corner.m_afAuxOffset);
}

// Moves the junction's corner nNear and the body corner on it to vMid, with
// the texture V where vMid sits between nNear and nFar; at a degenerate edge
// the previous edge's fraction fFallback stands. Returns the fraction used.
float MoveCornerToMid(SkinPatch& junction, int nNear, int nFar, SkinPatchCorner& bodyCorner, const ZelVector3& vMid,
                      float fFallback)
{
    SkinPatchCorner& cornerNear = junction.m_aCorners[nNear];
    const SkinPatchCorner& cornerFar = junction.m_aCorners[nFar];
    const ZelVector3 vNear = CornerPosition(cornerNear);
    const float s1 = Distance(CornerPosition(cornerFar), vMid);
    const float s2 = Distance(vNear, vMid);
    // The fraction is 1 at the near corner and 0 at the far one. With vMid 3 from the far corner
    // and 1 from the near one it is 0.75, so V values of 0 (far) and 0.4 (near) give 0.3.
    const float f = s1 + s2 > 0.0f ? s1 / (s1 + s2) : fFallback;
    const float fFarV = cornerFar.m_afBaseTexCoord[1];
    const float v = fFarV + (cornerNear.m_afBaseTexCoord[1] - fFarV) * f;
    AddAuxOffset(cornerNear, vMid - vNear);
    cornerNear.m_afBaseTexCoord[1] = v;
    // The body corner gets an offset measured from its own position and the same V, so the two
    // patches still meet in both shape and texture along the moved edge.
    AddAuxOffset(bodyCorner, vMid - CornerPosition(bodyCorner));
    bodyCorner.m_afBaseTexCoord[1] = v;
    return f;
}
} // namespace

// Reads the radius and both V values of the first rings, so these must be assigned before the
// call.
JunctionTexCoords ComputeJunctionTexCoords(const std::vector<SpineVertex>& spine,
                                           const std::vector<SubDivPoint>& baseRing, float fDensity,
                                           const TexCoordSettings& detailLayer)
{
    JunctionTexCoords result;
    const size_t nBase = baseRing.size();
    if (nBase == 0 || spine.empty())
        return result;
    const SpineVertex& first = spine[0];
    // With a single ring both references name the same one, the distance test below fails and V
    // stays 0.
    const SpineVertex& second = spine[spine.size() > 1 ? 1 : 0];

    float fBaseV = 0.0f;
    float fDetailV = 0.0f;
    if (second.m_fDistance > first.m_fDistance)
    {
        float fPerimeter = 0.0f;
        ZelVector3 vSum = PointPosition(baseRing[0]);
        for (size_t k = 1; k < nBase; ++k)
        {
            fPerimeter += Distance(PointPosition(baseRing[k]), PointPosition(baseRing[k - 1]));
            vSum += PointPosition(baseRing[k]);
        }
        // The edge from the last vertex back to the first closes the polygon.
        fPerimeter += Distance(PointPosition(baseRing[0]), PointPosition(baseRing[nBase - 1]));
        const float fRun = second.m_fDistance - first.m_fDistance;
        float fBaseSlope = (second.m_fTexV - first.m_fTexV) / fRun;
        float fDetailSlope = (second.m_fDetailTexV - first.m_fDetailTexV) / fRun;
        const float fCircumference = kTwoPi * first.m_fRadius;
        // A ring 0 without radius has no circumference to compare with, so the slopes are left
        // unstretched.
        if (fCircumference > 0.0f)
        {
            fBaseSlope *= fPerimeter / fCircumference;
            fDetailSlope *= fPerimeter / fCircumference;
        }
        // The gap is measured from the base ring's average point to ring 0's centre. With ring 0
        // at V 0, a slope of 0.5 per unit, equal perimeters, density 1 and a gap of 0.4, V becomes
        // -0.2.
        const float e = Distance(vSum / static_cast<float>(nBase), first.m_vPosition);
        fBaseV = first.m_fTexV - e * fBaseSlope * fDensity;
        fDetailV = first.m_fDetailTexV - e * fDetailSlope * fDensity;
    }
    result.fBaseV = fBaseV;
    result.fDetailV = detailLayer.ClampedV(fDetailV);
    return result;
}

// The coordinates are appended, so a caller that indexes them from 0 must pass an empty vector.
void UnwrapBaseRingTexCoords(const std::vector<SubDivPoint>& baseRing, float fPeriod, std::vector<float>& coordinates,
                             float afMean[2])
{
    afMean[0] = 0.0f;
    afMean[1] = 0.0f;
    float fShift = 0.0f;
    coordinates.reserve(coordinates.size() + 2 * baseRing.size());
    for (size_t j = 0; j < baseRing.size(); ++j)
    {
        const float* v = baseRing[j].m_afValues;
        const float u = v[SubDivPoint::kBaseTexCoord];
        if (j > 0)
        {
            const float fPrevious = baseRing[j - 1].m_afValues[SubDivPoint::kBaseTexCoord];
            // A jump of more than half a period between neighbours is taken as a seam crossing,
            // and the shift carries on to all later vertices. With period 1, the U values 0.9,
            // 0.1, 0.2 become 0.9, 1.1, 1.2.
            if (std::fabs(u - fPrevious) > fPeriod * 0.5f)
                fShift += fPrevious <= u ? -fPeriod : fPeriod;
        }
        coordinates.push_back(u + fShift);
        coordinates.push_back(v[SubDivPoint::kBaseTexCoord + 1]);
        // The mean uses the shifted U; averaging the raw values 0.9 and 0.1 would give 0.5, on the
        // far side of the texture, instead of 1.0.
        afMean[0] += u + fShift;
        afMean[1] += v[SubDivPoint::kBaseTexCoord + 1];
    }
    if (!baseRing.empty())
    {
        afMean[0] /= static_cast<float>(baseRing.size());
        afMean[1] /= static_cast<float>(baseRing.size());
    }
}

void SmoothJunction(const std::vector<SubDivPoint>& baseRing, std::vector<SkinPatch>& patches)
{
    const size_t J = baseRing.size();
    if (J == 0 || patches.size() < 2 * J)
        return;

    // Where every ring-0 vertex should move: midway between the base ring
    // and ring 1.
    std::vector<ZelVector3> mid(J);
    ZelVector3 vCentre;
    for (size_t i = 0; i < J; ++i)
    {
        // Corner 1 of body patch i is vertex i of ring 1, so the base ring has to be numbered in
        // step with the branch's rings.
        mid[i] = (PointPosition(baseRing[i]) + CornerPosition(patches[J + i].m_aCorners[1])) * 0.5f;
        vCentre += mid[i];
    }
    vCentre = vCentre / static_cast<float>(J);
    std::vector<float> weights(J);
    float fMin = 0.0f;
    float fMax = 0.0f;
    for (size_t i = 0; i < J; ++i)
    {
        weights[i] = Distance(vCentre, mid[i]);
        fMin = i == 0 ? weights[i] : std::min(fMin, weights[i]);
        fMax = i == 0 ? weights[i] : std::max(fMax, weights[i]);
    }
    // Returns before any corner has changed, so an evenly round junction keeps ring 0 where it is.
    // Past this test fMax is above zero, which makes fMid a valid divisor.
    if (!(fMax - fMin > 0.0f))
        return;
    // Points far from the average distance are smoothed strongly.
    const float fMid = (fMin + fMax) * 0.5f;
    // The weights stay between 0 and 1, as the spread around fMid is never more than fMid itself.
    // Distances of 1, 2 and 3 give 0.5, 0 and 0.5.
    for (float& w : weights)
        w = std::fabs(w - fMid) / fMid;
    std::vector<ZelVector3> previous(J);
    for (int nPass = 0; nPass < kJunctionSmoothingPasses; ++nPass)
    {
        // Every pass reads only the points of the pass before, so the result does not depend on
        // which vertex comes first.
        previous = mid;
        for (size_t i = 0; i < J; ++i)
        {
            // Adding J before subtracting 1 keeps the unsigned index from going below zero at i =
            // 0.
            const ZelVector3& vBefore = previous[(i + J - 1) % J];
            const ZelVector3& vAfter = previous[(i + 1) % J];
            // A weight of 0 leaves the point in place and a weight of 1 puts it halfway between
            // its two neighbours.
            mid[i] = previous[i] + ((vBefore + vAfter) * 0.5f - previous[i]) * weights[i];
        }
    }

    for (size_t i = 0; i < J; ++i)
    {
        const size_t nx = (i + 1) % J;
        SkinPatch& junction = patches[i];
        SkinPatch& body = patches[J + i];

        // Ring-0 vertex i is held by corner 1 here and by corner 0 of the junction patch before,
        // each with a body corner above it. Going through all i therefore moves all four copies to
        // mid[i]. The fallback of 1 keeps the old V if the first edge has no length.
        const float f = MoveCornerToMid(junction, 1, 2, body.m_aCorners[2], mid[i], 1.0f);
        MoveCornerToMid(junction, 0, 3, body.m_aCorners[3], mid[nx], f);
    }
}

// The body patches must already be in place, because ring 0 is read from the first body row. The
// corners are filled first, then smoothed, and the lower U values are spread last.
void BuildJunctionPatches(const JunctionInput& input, const ControlSkin& skin)
{
    const std::vector<SubDivPoint>& baseRing = input.baseRing;
    std::vector<SkinPatch>& patches = skin.patches;
    const size_t J = baseRing.size();
    if (J == 0 || input.spine.empty() || patches.size() < 2 * J || skin.faces.size() < J)
        return;
    const size_t S0 = static_cast<size_t>(input.spine[0].m_nFirstRingVertex);

    // Arc lengths around the base ring, a closed polygon.
    std::vector<float> arc(J, 0.0f);
    // For edges of 1, 2, 1 and 2 the vertices lie at 0, 1, 3 and 4, and the closing edge brings
    // the perimeter to 6.
    for (size_t i = 1; i < J; ++i)
        arc[i] = arc[i - 1] + Distance(PointPosition(baseRing[i]), PointPosition(baseRing[i - 1]));
    const float fPerimeter = arc[J - 1] + Distance(PointPosition(baseRing[0]), PointPosition(baseRing[J - 1]));

    std::vector<float> parentUv;
    float afMean[2] = {0.0f, 0.0f};
    UnwrapBaseRingTexCoords(baseRing, input.fParentUTileCount, parentUv, afMean);

    // Taken before the base ring is appended, so base-ring vertex i becomes control vertex G + i
    // in the faces below.
    const size_t G = skin.controlVertices.size();
    skin.controlVertices.insert(skin.controlVertices.end(), baseRing.begin(), baseRing.end());

    const float fPull = input.fTexturePull;
    // The upper corners take ring 0's own clamped detail V rather than the value stored in the
    // body corner.
    const float fTopDetailV = input.detailLayer.ClampedV(input.spine[0].m_fDetailTexV);
    for (size_t i = 0; i < J; ++i)
    {
        const size_t next = (i + 1) % J;
        SkinPatch& patch = patches[i];
        SubDivFace& face = skin.faces[i];
        face.m_anVertices[0] = static_cast<int32_t>(S0 + next);
        face.m_anVertices[1] = static_cast<int32_t>(S0 + i);
        face.m_anVertices[2] = static_cast<int32_t>(G + i);
        face.m_anVertices[3] = static_cast<int32_t>(G + next);

        const SkinPatch& body = patches[J + i];
        // Corner 2 lies on base-ring vertex i and corner 3 on the next one, wrapping to vertex 0
        // in the last patch.
        const size_t aBase[2] = {i, next};
        for (int k = 0; k < 4; ++k)
        {
            SkinPatchCorner& corner = patch.m_aCorners[k];
            // Corners 0 and 1 sit on ring 0 (the body patch's corners 3 and
            // 2), corners 2 and 3 on the base ring below them.
            const SkinPatchCorner& above = body.m_aCorners[k == 0 || k == 3 ? 3 : 2];
            // Clearing the corner sets its auxiliary offset to zero, which matters because the
            // smoothing adds to that offset.
            corner = SkinPatchCorner();
            corner.m_fRelaxWeight = above.m_fRelaxWeight;
            // The lower corners start with the U of the ring above; its two end values are needed
            // when U is spread by arc length at the end.
            corner.m_afBaseTexCoord[0] = above.m_afBaseTexCoord[0];
            corner.m_afDetailTexCoord[0] = above.m_afDetailTexCoord[0];
            if (k < 2)
            {
                for (int e = 0; e < 3; ++e)
                {
                    corner.m_afPosition[e] = above.m_afPosition[e];
                    corner.m_afDisplacement[e] = above.m_afDisplacement[e];
                }
                corner.m_afBaseTexCoord[1] = above.m_afBaseTexCoord[1];
                corner.m_afDetailTexCoord[1] = fTopDetailV;
                // The weight runs from 1 on ring 0 to 0 on the base ring, which fades the branch's
                // texture into the parent's across the gap.
                corner.m_fBlendWeight = 1.0f;
                corner.m_afWindPair[0] = input.afFirstWindPair[0];
                corner.m_afWindPair[1] = input.afFirstWindPair[1];
            }
            else
            {
                const size_t b = aBase[k - 2];
                const SubDivPoint& point = baseRing[b];
                PointPosition(point).Store(corner.m_afPosition);
                const ZelVector3 vDisplacement =
                    b < input.baseRingDisplacement.size() ? input.baseRingDisplacement[b] : ZelVector3();
                vDisplacement.Store(corner.m_afDisplacement);
                corner.m_afBaseTexCoord[1] = input.baseRingV.fBaseV;
                corner.m_afDetailTexCoord[1] = input.baseRingV.fDetailV;
                corner.m_fBlendWeight = 0.0f;
                // The lower edge takes its wind from the base-ring vertex, the upper edge from the
                // branch's ring 0.
                WindPairOf(point.m_afValues + SubDivPoint::kWind, corner.m_afWindPair);
            }
        }
        const float* afI = &parentUv[2 * i];
        const float* afNext = &parentUv[2 * next];
        for (int e = 0; e < 2; ++e)
        {
            patch.m_aCorners[2].m_afBlendTexCoord[e] = afI[e];
            patch.m_aCorners[3].m_afBlendTexCoord[e] = afNext[e];
            // A pull of 0 repeats the coordinate of the corner below and a pull of 1 puts every
            // upper corner on the mean. With u = 0.2, a mean of 0.6 and a pull of 0.5 the result
            // is 0.4.
            patch.m_aCorners[1].m_afBlendTexCoord[e] = afI[e] + (afMean[e] - afI[e]) * fPull;
            patch.m_aCorners[0].m_afBlendTexCoord[e] = afNext[e] + (afMean[e] - afNext[e]) * fPull;
        }
        patch.m_iSurface = 0;
        patch.m_bActive = 1;
        patch.m_bBody = 0;
    }

    // Needs the positions and base V of all junction corners, so it can't move into the loop
    // above.
    SmoothJunction(baseRing, patches);

    // The parent-side U runs with the arc length around the base ring.
    if (fPerimeter > 0.0f)
    {
        // The two ends of the U range are read first and the loop leaves both as they are. With u0
        // = 0, u1 = 1 and vertices at 0, 1, 3 and 4 of a perimeter of 6, corner 2 gets 0, 0.167,
        // 0.5 and 0.667. Corner 3 of one patch and corner 2 of the next use the same formula, so
        // they agree.
        const float u0 = patches[0].m_aCorners[2].m_afBaseTexCoord[0];
        const float u1 = patches[J - 1].m_aCorners[3].m_afBaseTexCoord[0];
        for (size_t i = 0; i < J; ++i)
        {
            if (i > 0)
                patches[i].m_aCorners[2].m_afBaseTexCoord[0] = u0 + arc[i] / fPerimeter * (u1 - u0);
            if (i + 1 < J)
                patches[i].m_aCorners[3].m_afBaseTexCoord[0] = u0 + arc[i + 1] / fPerimeter * (u1 - u0);
        }
    }
}

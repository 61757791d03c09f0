// The control skin of a subdivision branch: the skin spine resampled from
// the skeleton, one ring of control vertices around each of its points with
// texture coordinates, map displacement and relax weights, and the texture
// V and displacement where the branch meets its parent's skin.

#include "nodes/subdiv/SubDivNode.h"

#include "HostServices.h"
#include "ZelBox.h"
#include "node/AssetLibrary.h"
#include "node/CNodeTreeModel.h"
#include "node/NodePropertyRecord.h"
#include "node/TruncateToInt.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
const float kDegreesToRadians = 0.017453292f;
const float kTwoPi = 6.2831855f;
// Texture V per unit of length on a relative layer.
const float kVPerLength = 0.075f;
const int kSmoothingPasses = 5;

float Sample(const AssetLibrary* pAssets, int nSource, int nMaterial, float fU, float fV)
{
    return pAssets != nullptr ? pAssets->SampleDisplacement(nSource, nMaterial, fU, fV) : 0.5f;
}

ZelVector3 Position(const SubDivPoint& point)
{
    return ZelVector3::Load(point.m_afValues + SubDivPoint::kPosition);
}

// The clamped detail U: one texture window of 360 / count degrees around
// the ring, starting at "U offset" x 90 degrees.
class DetailUWindow
{
public:
    DetailUWindow(const TexCoordSettings& detail, float fCount)
        : m_fLeft(detail.clampLeft), m_fWidth(detail.clampRight - detail.clampLeft)
    {
        float fStart = detail.uOffset * 90.0f;
        if (fStart > 360.0f)
        {
            // Reduced into (0, 360].
            fStart = std::fmod(fStart, 360.0f);
            if (fStart == 0.0f)
                fStart = 360.0f;
        }
        if (!(fStart >= 0.0f))
            fStart = 0.0f;
        m_fExtent = fCount != 0.0f ? 360.0f / fCount : 0.0f;
        float fEnd = fStart + m_fExtent;
        if (fEnd > 360.0f)
        {
            fEnd = 360.0f;
            fStart = 360.0f - m_fExtent;
        }
        m_fStart = fStart;
        m_fEnd = fEnd;
    }

    // U at the ring fraction N.
    float At(float N) const
    {
        const float fAngle = std::min(std::max(N * 360.0f, m_fStart), m_fEnd);
        if (m_fExtent == 0.0f)
            return m_fLeft;
        return (fAngle - m_fStart) / m_fExtent * m_fWidth + m_fLeft;
    }

private:
    float m_fLeft;
    float m_fWidth;
    float m_fStart = 0.0f;
    float m_fEnd = 0.0f;
    float m_fExtent = 0.0f;
};
} // namespace

// --- texture settings -------------------------------------------------------------------------------

void CSubDivNode::ReadTexCoordSettings(int nStyle, TexCoordSettings& settings) const
{
    const int nValue = RecordOption(nStyle);
    settings.uTile = RecordFloat(nStyle + 1);
    settings.uAbsolute = nValue == kTexCoordVRelative || nValue == kTexCoordAbsolute;
    settings.uOffset = RecordFloat(nStyle + 3);
    settings.uClamp = false;
    settings.clampLeft = 0.0f;
    settings.clampRight = 1.0f;
    settings.vAbsolute = nValue == kTexCoordURelative || nValue == kTexCoordAbsolute;
    const float fVTile = RecordFloat(nStyle + 2);
    const float fSize = GetSizeScalar();
    settings.vTile = settings.vAbsolute ? fVTile : (fSize != 0.0f ? fVTile / fSize : 0.0f);
    settings.vOffset = -RecordFloat(nStyle + 4);
    settings.vClamp = false;
    settings.clampBottom = 0.0f;
    settings.clampTop = 1.0f;
    settings.twist = RecordFloat(nStyle + 5);
}

void CSubDivNode::GetBaseTexCoordSettings(TexCoordSettings& settings) const
{
    ReadTexCoordSettings(kBaseStyle, settings);
    // Every other sibling twists the other way.
    if (RecordBool(kBaseFlipTwist) && m_uiSeedId % 2 == 0)
        settings.twist = -settings.twist;
}

void CSubDivNode::GetDetailTexCoordSettings(TexCoordSettings& settings) const
{
    ReadTexCoordSettings(kDetailStyle, settings);
    const int nClamp = RecordOption(kDetailClampStyle);
    settings.uClamp = nClamp == kClampBoth || nClamp == kClampU;
    settings.vClamp = nClamp == kClampBoth || nClamp == kClampV;
    settings.clampLeft = RecordFloat(kDetailClampLeft);
    settings.clampRight = RecordFloat(kDetailClampRight);
    settings.clampBottom = RecordFloat(kDetailClampBottom);
    settings.clampTop = RecordFloat(kDetailClampTop);
}

float CSubDivNode::RemapDetailV(float v) const
{
    TexCoordSettings detail;
    GetDetailTexCoordSettings(detail);
    return detail.ClampedV(v);
}

// --- skin spine ----------------------------------------------------------------------------------

void CSubDivNode::ResetSkin()
{
    m_vecSpine.clear();
    m_sBranchSkin.Reset();
    m_sCapSkin.Reset();
    m_vecPatches.clear();
    m_vecPatchFaces.clear();
    SetBounds(ZelBox());
}

void CSubDivNode::BuildSkinSpine()
{
    if (m_vecSkeleton.empty())
        return;

    // Segment count and the curve that spaces the rings.
    int32_t nCount = 0;
    int nCurve = kSegmentsRelativeLength;
    if (RecordOption(kSegmentsLengthStyle) == kSegmentsAbsolute)
    {
        nCount = std::max(RecordInt(kSegmentsAbsoluteLength), 2);
        nCurve = kSegmentsAbsoluteLength;
    }
    else
    {
        const float fSize = GetSizeScalar();
        const float fLength = fSize != 0.0f ? m_fLength / fSize : 0.0f;
        nCount = TruncateToInt32(std::max(2.0f, RecordFloat(kSegmentsRelativeLength) * fLength * 0.04f));
    }
    std::vector<float> positions;
    if (const NodePropertyRecord* pRecord = GetPropertyRecord(nCurve))
        pRecord->GetCurvePoints(GetHostServices(), static_cast<unsigned>(nCount), positions);

    // Out of a parent's skin the first two rings sit at the smoothing
    // distances a and b, the regular rings only beyond them.
    const CNode* pParent = GetParentNode();
    if (pParent != nullptr && pParent->GetKindTraits().m_bSubdivisionBranch)
    {
        const float s = std::max(0.0f, RecordFloat(kIntersectionSmooth));
        const float fParent = m_fParentRadius;
        float a = s * fParent;
        float b = std::max(2.0f * s * fParent, 0.05f * fParent + a);
        a = m_fLength != 0.0f ? a / m_fLength : 0.0f;
        b = m_fLength != 0.0f ? b / m_fLength : 0.0f;
        const float h = b + (b - a) * 0.5f;
        positions.erase(std::remove_if(positions.begin(), positions.end(), [h](float p) { return p < h; }),
                        positions.end());
        const float afFront[2] = {a, b};
        positions.insert(positions.begin(), afFront, afFront + 2);
    }

    const size_t nPositions = positions.size();
    const int64_t nLast = static_cast<int64_t>(m_vecSkeleton.size()) - 1;
    m_vecSpine.resize(nPositions);
    m_fSpineLength = 0.0f;
    for (size_t k = 0; k < nPositions; ++k)
    {
        const float p = positions[k];
        const float x = static_cast<float>(nLast) * p;
        const int64_t nWhole = std::max<int64_t>(TruncateToInt32(x), 0);
        const size_t i0 = static_cast<size_t>(std::min(nWhole, nLast));
        const size_t i1 = static_cast<size_t>(std::min(nWhole + 1, nLast));
        const float f = x - static_cast<float>(i0);
        const SpineVertex& lower = m_vecSkeleton[i0];
        const SpineVertex& upper = m_vecSkeleton[i1];

        SpineVertex& point = m_vecSpine[k];
        point = SpineVertex();
        point.m_vPosition = lower.m_vPosition + (upper.m_vPosition - lower.m_vPosition) * f;
        for (int e = 0; e < 9; ++e)
            point.m_mFrame.m_af[e] = lower.m_mFrame.m_af[e] + (upper.m_mFrame.m_af[e] - lower.m_mFrame.m_af[e]) * f;
        point.m_mFrame.Orthonormalize();
        if (k > 0)
            m_fSpineLength += Distance(point.m_vPosition, m_vecSpine[k - 1].m_vPosition);
        point.m_fDistance = m_fSpineLength;
        point.m_fPercent = p;
    }

    // Each pass averages the neighbours' frames as they stood before it.
    if (nPositions > 2)
    {
        std::vector<ZelMatrix3> frames(nPositions);
        for (int nPass = 0; nPass < kSmoothingPasses; ++nPass)
        {
            for (size_t k = 0; k < nPositions; ++k)
                frames[k] = m_vecSpine[k].m_mFrame;
            for (size_t k = 1; k + 1 < nPositions; ++k)
            {
                ZelMatrix3& frame = m_vecSpine[k].m_mFrame;
                for (int e = 0; e < 9; ++e)
                    frame.m_af[e] = (frames[k - 1].m_af[e] + frames[k + 1].m_af[e]) * 0.5f;
                frame.Orthonormalize();
            }
        }
    }

    ComputeWindData();
}

// --- control skin --------------------------------------------------------------------------------

void CSubDivNode::BuildControlSkin()
{
    if (GetCage() == nullptr || m_vecSpine.empty())
        return;
    const size_t nRings = m_vecSpine.size();
    const bool bBaseRing = !m_vecBaseRing.empty();

    // Ring size: an even number of distinct vertices, or as many as the base
    // ring has.
    int64_t nRingSize = m_bAttachFailed != 0 ? 5 : static_cast<int64_t>(RecordInt(kSegmentsRadial)) + 1;
    if (nRingSize % 2 == 0)
        nRingSize += 1;
    nRingSize = std::max<int64_t>(nRingSize, 3); // a radial count edited below 2
    if (bBaseRing)
        nRingSize = static_cast<int64_t>(m_vecBaseRing.size()) + 1;
    const size_t K = static_cast<size_t>(nRingSize - 1);
    const int32_t nRingCount = static_cast<int32_t>(K);
    m_vecControlVertices.resize(K * nRings);
    const float fRingRoll = bBaseRing && m_pHandDrawn ? 90.0f : 0.0f;

    TexCoordSettings base;
    TexCoordSettings detail;
    GetBaseTexCoordSettings(base);
    GetDetailTexCoordSettings(detail);
    const float fSize = GetSizeScalar();
    const float fBaseRadius = m_fRadius;
    // Relative U counts grow with the square root of the radius.
    const float g = std::sqrt(fSize != 0.0f ? fBaseRadius / fSize : 0.0f);
    m_fUTileCount = std::floor((base.uAbsolute ? base.uTile : g * base.uTile) + 0.5f);
    if (m_fUTileCount == 0.0f)
        m_fUTileCount = 1.0f;
    m_fDetailUTileCount = detail.uAbsolute ? detail.uTile : g * detail.uTile;
    if (!detail.uClamp)
        m_fDetailUTileCount = std::floor(m_fDetailUTileCount + 0.5f);
    if (m_fDetailUTileCount == 0.0f)
        m_fDetailUTileCount = 1.0f;

    // Radius and texture V of every ring.
    const int nRadiusProperty = RecordOption(kRadiusStyle) == kRadiusStyleAbsolute ? kAbsoluteRadius : kRelativeRadius;
    for (SpineVertex& point : m_vecSpine)
    {
        const float t = point.m_fPercent;
        point.m_nFirstRingVertex = 0;
        point.m_nRingVertexCount = nRingCount;
        const float r = std::max(RecordProfile(nRadiusProperty, t) * fBaseRadius, 0.0f);
        point.m_fRadius = r;
        point.m_fFullRadius = r;
        const float fBaseV = base.vAbsolute ? RecordProfile(kBaseVTile, t) * t * base.vTile
                                            : base.vTile * point.m_fDistance * kVPerLength;
        point.m_fTexV = fBaseV + base.vOffset;
        const float fDetailV = detail.vAbsolute ? detail.vTile * t : detail.vTile * point.m_fDistance * kVPerLength;
        point.m_fDetailTexV = fDetailV + detail.vOffset;
    }
    if (bBaseRing)
        ComputeJunctionTexCoords();

    const float fAmount = RecordFloat(kDisplacementBranchAmount);
    const float fOffset = RecordFloat(kDisplacementBranchOffset);
    const float fUOffset = RecordFloat(kDisplacementBranchUOffset);
    const float fVOffset = RecordFloat(kDisplacementBranchVOffset);
    const float fUTile = static_cast<float>(RecordInt(kDisplacementBranchUTile));
    const float fVTile = RecordFloat(kDisplacementBranchVTile);
    const bool bOverrideMapping = RecordOption(kDisplacementBranchMapping) == kMappingOverride;
    const int nSource = RecordEditedInt(kDisplacementBranchSource);
    const float fRelaxScale = RecordFloat(kIntersectionRelaxScale);
    const float fSqueeze = RecordFloat(kSqueezeAmount);
    const float fDampening = RecordFloat(kSqueezeVerticalDampening);
    const CNodeTreeModel* pModel = GetTreeModel();
    const AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    const float fPinch = RecordFloat(kFlaresPinch);
    const float fTwist = RecordFloat(kFlaresTwist);
    BuildFlares();
    const bool bInternalFlares = RecordOption(kFlaresStyle) == kFlaresInternal;
    float fFlareMax = -FLT_MAX;
    float fFlareMin = FLT_MAX;
    m_vecSeamVertices.resize(nRings);

    // The ring angles are the same on every ring.
    std::vector<float> ringCos(K + 1);
    std::vector<float> ringSin(K + 1);
    for (size_t i = 0; i <= K; ++i)
    {
        const float fRadians = (static_cast<float>(i) / static_cast<float>(K) * 360.0f + fRingRoll) * kDegreesToRadians;
        ringCos[i] = std::cos(fRadians);
        ringSin[i] = std::sin(fRadians);
    }
    const DetailUWindow window(detail, m_fDetailUTileCount);

    // The stream restarts from the first vertex's sample, so the same skin
    // gives the same draws.
    RandomStream displacementStream(0);
    ZelBox bounds;
    for (size_t j = 0; j < nRings; ++j)
    {
        SpineVertex& point = m_vecSpine[j];
        point.m_nFirstRingVertex = static_cast<int32_t>(j * K);
        point.m_nRingVertexCount = nRingCount;
        const float t = point.m_fPercent;
        const float r = point.m_fRadius;
        const ZelVector3 vCentre = point.m_vPosition;
        const ZelVector3 vX = ZelVector3::Load(point.m_mFrame.m_af);
        const ZelVector3 vY = ZelVector3::Load(point.m_mFrame.m_af + 3);
        const float fRingAmount = RecordProfile(kDisplacementBranchAmount, t);
        const float fDetailV = detail.ClampedV(point.m_fDetailTexV);
        const float fScatter = 2.0f * RecordFloat(kDisplacementBranchDirectionOffset) *
                               RecordProfile(kDisplacementBranchDirectionOffset, t);
        // A horizontal branch is squeezed fully, a vertical one by 1 - dampening.
        float fSqueezeWeight = 0.0f;
        if (fSqueeze > 0.0f)
        {
            const float fUp = std::fabs(point.m_mFrame.m_af[8]);
            fSqueezeWeight = fSqueeze * RecordProfile(kSqueezeAmount, t) *
                             (1.0f - fUp * fDampening * RecordProfile(kSqueezeVerticalDampening, t));
        }
        const float fRelax =
            (bBaseRing ? r : r * std::sqrt(t)) * RecordProfile(kIntersectionRelaxScale, t) * fRelaxScale;
        const float fFlareWeight = m_vecFlares.empty() ? 0.0f : RecordProfile(kFlaresContribution, t);

        for (size_t i = 0; i <= K; ++i)
        {
            SubDivPoint& vertex = i < K ? m_vecControlVertices[j * K + i] : m_vecSeamVertices[j];
            vertex.InitDefault();
            float* v = vertex.m_afValues;
            const float N = static_cast<float>(i) / static_cast<float>(K);

            ZelVector3 vPoint = vCentre + (vX * ringCos[i] + vY * ringSin[i]) * r;
            const ZelVector3 vRadial = Normalised(vPoint - vCentre);
            vRadial.Store(v + SubDivPoint::kRadial);
            v[SubDivPoint::kReserved] = 0.0f;
            for (int w = 0; w < 4; ++w)
                v[SubDivPoint::kWind + w] = point.m_afWind[w];
            if (fSqueeze > 0.0f)
            {
                vPoint.x += (vCentre.x - vPoint.x) * fSqueezeWeight;
                vPoint.y += (vCentre.y - vPoint.y) * fSqueezeWeight;
            }
            vPoint.Store(v + SubDivPoint::kPosition);

            const float fBaseU = N * m_fUTileCount + base.uOffset + base.twist * point.m_fTexV;
            v[SubDivPoint::kBaseTexCoord] = fBaseU;
            v[SubDivPoint::kBaseTexCoord + 1] = point.m_fTexV;
            v[SubDivPoint::kDetailTexCoord] = detail.uClamp
                                                  ? window.At(N)
                                                  : N * m_fDetailUTileCount + detail.uOffset + detail.twist * fDetailV;
            v[SubDivPoint::kDetailTexCoord + 1] = fDetailV;

            const float s = bOverrideMapping ? N : fBaseU;
            const float q = bOverrideMapping ? t : point.m_fTexV;
            const float X = Sample(pAssets, nSource, m_nBranchMaterial, fUTile * s + fUOffset, fVTile * q - fVOffset);
            if (j == 0 && i == 0)
                displacementStream = RandomStream(RandomStream::SeedFromValue(X * 100000.0f, 0));
            const float rx = displacementStream.Next();
            const float ry = displacementStream.Next();
            const float rz = displacementStream.Next();
            const ZelVector3 vScatter((2.0f * rx - 1.0f) * fScatter, (2.0f * ry - 1.0f) * fScatter,
                                      (2.0f * rz - 1.0f) * fScatter);
            const ZelVector3 vDirection = Normalised(vRadial + vScatter);
            const float fDisplace = (X - 0.5f + fOffset) * fAmount * fRingAmount * r;
            ZelVector3 vDisplacement = vDirection * fDisplace;
            if (!m_vecFlares.empty())
            {
                const float fFlares = SumFlares(N * kTwoPi, point.m_fDistance, fPinch, fTwist * t) * fFlareWeight;
                if (bInternalFlares)
                {
                    fFlareMax = std::max(fFlareMax, fFlares);
                    fFlareMin = std::min(fFlareMin, fFlares);
                }
                else
                {
                    vDisplacement += vRadial * (fFlares * r);
                }
            }
            vDisplacement.Store(v + SubDivPoint::kDisplacement);

            v[SubDivPoint::kRelaxWeight] = fRelax;
            bounds.GrowToContain(vPoint);
        }
    }
    SetBounds(bounds);
    if (bInternalFlares)
        CarveInternalFlares(fFlareMin, fFlareMax, fPinch, fTwist);

    // The base ring's displacement: map only, along the first ring's radials.
    if (!bBaseRing)
    {
        m_vecBaseRingDisplacement.clear();
        return;
    }
    m_vecBaseRingDisplacement.resize(K);
    const float fFirstAmount = RecordProfile(kDisplacementBranchAmount, 0.0f);
    const float fFirstRadius = m_vecSpine[0].m_fRadius;
    const float fSecondT = m_vecSpine[nRings > 1 ? 1 : 0].m_fPercent;
    for (size_t i = 0; i < K; ++i)
    {
        const float* c = m_vecControlVertices[i].m_afValues;
        const float s = bOverrideMapping ? static_cast<float>(i) / static_cast<float>(K) : c[SubDivPoint::kBaseTexCoord];
        const float q = bOverrideMapping ? -fSecondT : m_fJunctionBaseV;
        const float X = Sample(pAssets, nSource, m_nBranchMaterial, fUTile * s + fUOffset, fVTile * q - fVOffset);
        const ZelVector3 vRadial = ZelVector3::Load(c + SubDivPoint::kRadial);
        m_vecBaseRingDisplacement[i] = vRadial * ((X - 0.5f + fOffset) * fAmount * fFirstAmount * fFirstRadius);
    }
}

void CSubDivNode::ComputeJunctionTexCoords()
{
    const size_t nBase = m_vecBaseRing.size();
    if (nBase == 0 || m_vecSpine.empty())
        return;
    const SpineVertex& first = m_vecSpine[0];
    const SpineVertex& second = m_vecSpine[m_vecSpine.size() > 1 ? 1 : 0];

    float fBaseV = 0.0f;
    float fDetailV = 0.0f;
    if (second.m_fDistance > first.m_fDistance)
    {
        float fPerimeter = 0.0f;
        ZelVector3 vSum = Position(m_vecBaseRing[0]);
        for (size_t k = 1; k < nBase; ++k)
        {
            fPerimeter += Distance(Position(m_vecBaseRing[k]), Position(m_vecBaseRing[k - 1]));
            vSum += Position(m_vecBaseRing[k]);
        }
        fPerimeter += Distance(Position(m_vecBaseRing[0]), Position(m_vecBaseRing[nBase - 1]));
        const float fRun = second.m_fDistance - first.m_fDistance;
        float fBaseSlope = (second.m_fTexV - first.m_fTexV) / fRun;
        float fDetailSlope = (second.m_fDetailTexV - first.m_fDetailTexV) / fRun;
        // The base ring is usually wider than the first ring: its texture
        // stretches alike.
        const float fCircumference = kTwoPi * first.m_fRadius;
        if (fCircumference > 0.0f)
        {
            fBaseSlope *= fPerimeter / fCircumference;
            fDetailSlope *= fPerimeter / fCircumference;
        }
        const float fDensity = RecordFloat(kIntersectionTextureDensity);
        const float e = Distance(vSum / static_cast<float>(nBase), first.m_vPosition);
        fBaseV = first.m_fTexV - e * fBaseSlope * fDensity;
        fDetailV = first.m_fDetailTexV - e * fDetailSlope * fDensity;
    }
    m_fJunctionBaseV = fBaseV;
    m_fJunctionDetailV = RemapDetailV(fDetailV);
}

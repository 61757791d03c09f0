// Operations of CCore on its tree records: the LOD profile and rescaling.

#include "Core/Core.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "Core/ErrorHandler.h"
#include "Core/HalfFloat.h"
#include "Core/VertexAccess.h"

namespace Verdaxion
{

namespace
{

// Pins the layout of wind fields that ApplyScale changes, so moving them in SWindParams stops the
// build. The last two offsets differ by 1208 - 984 = 224, the size of one SLeafGroup.
static_assert(offsetof(SWindParams, m_afGlobalDistance) == 424, "wind scaling offsets");
static_assert(offsetof(SWindParams, m_asBranch) + sizeof(SWindParams::SBranchLevel) == 636, "wind scaling offsets");
static_assert(offsetof(SWindParams, m_asLeaf) + offsetof(SWindParams::SLeafGroup, m_fRollSeparation) == 984, "wind scaling offsets");
static_assert(offsetof(SWindParams, m_asLeaf) + sizeof(SWindParams::SLeafGroup) + offsetof(SWindParams::SLeafGroup, m_fRollSeparation) == 1208, "wind scaling offsets");

// Profile with every distance squared and the ranges as differences of squares.
SLodProfile Squared(const SLodProfile& sProfile)
{
    SLodProfile sSquared;
    sSquared.m_fNear = sProfile.m_fNear * sProfile.m_fNear;
    sSquared.m_fFar = sProfile.m_fFar * sProfile.m_fFar;
    sSquared.m_fBillboardStart = sProfile.m_fBillboardStart * sProfile.m_fBillboardStart;
    sSquared.m_fBillboardEnd = sProfile.m_fBillboardEnd * sProfile.m_fBillboardEnd;
    // This is not the square of the range: near 10 and far 30 give 900 - 100 = 800, while the
    // squared range would be 400.
    sSquared.m_f3dRange = sSquared.m_fFar - sSquared.m_fNear;
    sSquared.m_fBillboardRange = sSquared.m_fBillboardEnd - sSquared.m_fBillboardStart;
    sSquared.m_bLodIsEnabled = sProfile.m_bLodIsEnabled;
    return sSquared;
}

void ScaleValues(float* pValues, int nCount, float fScale)
{
    for (int i = 0; i < nCount; ++i)
        pValues[i] *= fScale;
}

// The first three components of a property of every vertex of the draw call;
// byte components stay as they are.
void ScaleVertexProperty(const SDrawCallRecord& sDrawCall, int nProperty, float fScale)
{
    const SRenderState* pState = sDrawCall.GetRenderState( );
    unsigned char* pData = sDrawCall.GetVertexData( );
    // A draw call that lacks a render state or vertex data is skipped without an error.
    if (!pState || !pData)
        return;

    const SVertexDecl& sDecl = pState->m_sVertexDecl;
    const SVertexPropertyDesc& sProperty = sDecl.m_asProperties[nProperty];
    // A fourth component is left alone, and a property without components ends the call below.
    const int nComponents = sProperty.NumComponents( ) < 3 ? sProperty.NumComponents( ) : 3;
    if (nComponents == 0)
        return;

    if (sProperty.m_uiFormat == VERTEX_FORMAT_FULL_FLOAT)
    {
        for (int nVertex = 0; nVertex < sDrawCall.m_nNumVertices; ++nVertex)
        {
            float afValues[4];
            // A vertex whose property cannot be read is skipped, so unset values are never written
            // back.
            if (GetVertexProperty(sDrawCall, nProperty, nVertex, afValues))
            {
                ScaleValues(afValues, nComponents, fScale);
                SetVertexProperty(sDrawCall, nProperty, nVertex, afValues);
            }
        }
    }
    else if (sProperty.m_uiFormat == VERTEX_FORMAT_HALF_FLOAT)
    {
        for (int nVertex = 0; nVertex < sDrawCall.m_nNumVertices; ++nVertex)
        {
            // The cast makes the product a size_t, so a large vertex buffer does not overflow int.
            unsigned char* pVertex = pData + static_cast<size_t>(nVertex) * sDecl.m_uiVertexSize;
            for (int c = 0; c < nComponents; ++c)
            {
                uint16_t uiHalf;
                // Each component has its own byte offset, so the components need not be adjacent.
                // Copying through memcpy also works where the offset is not aligned for a 16-bit
                // read.
                std::memcpy(&uiHalf, pVertex + sProperty.m_auiOffsets[c], 2);
                // The result is truncated to half precision, and from 65536 up it becomes
                // infinity: 40000 scaled by 2 is stored as infinity, not as 80000.
                uiHalf = FloatToHalf(HalfToFloat(uiHalf) * fScale);
                std::memcpy(pVertex + sProperty.m_auiOffsets[c], &uiHalf, 2);
            }
        }
    }
}

} // namespace

bool CCore::SetLodProfile(const SLodProfile& sProfile)
{
    // The four distances must rise strictly, so near 10 with far 10 is refused, and so is a NaN,
    // which fails each comparison. The ranges passed in are only checked for their sign.
    const bool bValid = sProfile.m_fNear < sProfile.m_fFar &&
                        sProfile.m_fFar < sProfile.m_fBillboardStart &&
                        sProfile.m_fBillboardStart < sProfile.m_fBillboardEnd &&
                        sProfile.m_f3dRange >= 0.0f &&
                        sProfile.m_fBillboardRange >= 0.0f;
    if (!bValid)
    {
        ReportCoreError("CCore::SetLodProfile(), one of the near/start values exceeds its corresponding far/end value");
        return false;
    }

    m_sLodProfile.m_fNear = sProfile.m_fNear;
    m_sLodProfile.m_fFar = sProfile.m_fFar;
    m_sLodProfile.m_fBillboardStart = sProfile.m_fBillboardStart;
    m_sLodProfile.m_fBillboardEnd = sProfile.m_fBillboardEnd;
    m_sLodProfile.m_bLodIsEnabled = sProfile.m_bLodIsEnabled;
    // Both ranges are derived from the stored distances and the caller's values are dropped, so a
    // range cannot disagree with its end points.
    m_sLodProfile.m_f3dRange = m_sLodProfile.m_fFar - m_sLodProfile.m_fNear;
    m_sLodProfile.m_fBillboardRange = m_sLodProfile.m_fBillboardEnd - m_sLodProfile.m_fBillboardStart;
    // Has to follow the assignments above, because it reads the stored distances.
    m_sLodProfileSquared = Squared(m_sLodProfile);
    return true;
}

// Multiplies lengths in place across geometry, wind, collision objects, extents and LOD distances.
// Calls accumulate: a scale of 2 followed by 3 leaves the tree 6 times its first size.
bool CCore::ApplyScale(float fScale)
{
    if (fScale == 1.0f)
        return true;
    // Zero, negative and non-finite factors would flip or destroy the tree and
    // divide by zero in the wind.
    if (!(fScale > 0.0f) || !std::isfinite(fScale))
    {
        // NaN ends up here too, since its comparison with 0 is false. Nothing has been modified
        // yet, so a refused call leaves the tree as it was.
        ReportCoreError("CCore::ApplyScale, refused scale %g: it must be a finite number above 0\n", static_cast<double>(fScale));
        return false;
    }

    // Geometry and bones of every LOD.
    static const int c_anScaledProperties[] =
    {
        VERTEX_PROPERTY_POSITION, VERTEX_PROPERTY_LOD_POSITION, VERTEX_PROPERTY_LEAF_CARD_CORNER,
        VERTEX_PROPERTY_LEAF_CARD_SELF_SHADOW_OFFSET, VERTEX_PROPERTY_LEAF_ANCHOR_POINT
    };
    // A null array ends the loop at once, whatever its count says; the loops over draw calls,
    // bones and collision objects are guarded the same way.
    for (int nLod = 0; m_sGeometry.m_pLods && nLod < m_sGeometry.m_nNumLods; ++nLod)
    {
        const SLodRecord& sLod = m_sGeometry.m_pLods[nLod];
        const SDrawCallRecord* pDrawCalls = sLod.GetDrawCalls( );
        for (int nDrawCall = 0; pDrawCalls && nDrawCall < sLod.m_nNumDrawCalls; ++nDrawCall)
            for (int nProperty : c_anScaledProperties)
                ScaleVertexProperty(pDrawCalls[nDrawCall], nProperty, fScale);

        SBoneRecord* pBones = sLod.GetBones( );
        for (int nBone = 0; pBones && nBone < sLod.m_nNumBones; ++nBone)
        {
            ScaleValues(pBones[nBone].m_afStart, 3, fScale);
            ScaleValues(pBones[nBone].m_afEnd, 3, fScale);
            // The radius is a length like the end points, so it takes the same factor and the bone
            // keeps its proportions.
            pBones[nBone].m_fRadius *= fScale;
        }
    }

    // Billboards.
    ScaleValues(m_sGeometry.m_afBillboardSize, 3, fScale);
    // The corners are touched only when the flag says there is a horizontal billboard.
    if (m_sGeometry.m_bHorizontalBillboard)
        ScaleValues(m_sGeometry.m_afHorizontalCorners, 12, fScale);

    // Wind distances; two separations and the lighting adjustment go the other way.
    SWindParams& sParams = m_sWind.m_sParams;
    sParams.m_fGlobalHeight *= fScale;
    ScaleValues(sParams.m_afGlobalDistance, WIND_CURVE_SIZE, fScale);
    ScaleValues(sParams.m_afFrondRippleDistance, WIND_CURVE_SIZE, fScale);
    for (SWindParams::SBranchLevel& sBranch : sParams.m_asBranch)
        ScaleValues(sBranch.m_afDistance, WIND_CURVE_SIZE, fScale);
    for (SWindParams::SLeafGroup& sLeaf : sParams.m_asLeaf)
    {
        ScaleValues(sLeaf.m_afRippleDistance, WIND_CURVE_SIZE, fScale);
        // Dividing keeps the product of the separation and a scaled length constant: at scale 2 a
        // separation of 0.5 becomes 0.25, and 0.25 times a doubled length gives the same result as
        // before. The branch lighting adjustment below follows the same rule.
        sLeaf.m_fRollSeparation /= fScale;
    }
    sParams.m_fBranchLightingAdjust /= fScale;
    ScaleValues(m_sWind.m_afAnchor, 3, fScale);
    m_sWind.m_fAnchorDistance *= fScale;

    // Collision objects.
    for (int i = 0; m_pCollisionObjects && i < m_nNumCollisionObjects; ++i)
    {
        ScaleValues(m_pCollisionObjects[i].m_afPosition, 3, fScale);
        ScaleValues(m_pCollisionObjects[i].m_afPosition2, 3, fScale);
        m_pCollisionObjects[i].m_fRadius *= fScale;
    }

    // Extents.
    ScaleValues(m_sExtents.m_afMin, 3, fScale);
    // The factor is positive, so minimum and maximum keep their roles and need no swap.
    ScaleValues(m_sExtents.m_afMax, 3, fScale);

    // LOD profile: the distances, then everything derived from them.
    m_sLodProfile.m_fNear *= fScale;
    // A positive factor does not reverse the order that SetLodProfile demands, so the distances
    // are not checked again.
    m_sLodProfile.m_fFar *= fScale;
    m_sLodProfile.m_fBillboardStart *= fScale;
    m_sLodProfile.m_fBillboardEnd *= fScale;
    // Recomputed instead of multiplied, so that the ranges match the rounded distances.
    m_sLodProfile.m_f3dRange = m_sLodProfile.m_fFar - m_sLodProfile.m_fNear;
    m_sLodProfile.m_fBillboardRange = m_sLodProfile.m_fBillboardEnd - m_sLodProfile.m_fBillboardStart;
    // The squared copy grows with the square of the factor: at scale 2 a near distance of 10
    // becomes 20, and its square goes from 100 to 400. Squaring the new distances again takes care
    // of that.
    m_sLodProfileSquared = Squared(m_sLodProfile);
    return true;
}

} // namespace Verdaxion

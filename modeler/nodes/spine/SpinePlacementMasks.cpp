/*
 * Decides whether a point on the parent passes a list of masks, taking them in list order and
 * stopping at the first failure. Elevation masks work from the point, its frame and the mask's
 * limits, while rectangle and image masks first go through CastRay to get texture coordinates.
 * PointJitter blurs the limits and keeps no state between calls, so the order in which points are
 * tested does not change their jitter.
 */
#include "nodes/spine/SpinePlacementMasks.h"

#include "ZelBox.h"
#include "assets/SMaskAsset.h"
#include "node/AssetLibrary.h"
#include "node/CNode.h"
#include "node/NodeSkinVertex.h"
#include "node/NodeSkinVertexExtra.h"
#include "node/RandomStream.h"

#include <algorithm>
#include <cmath>

namespace
{
// The mask jitter of a point: the first draw of a stream keyed on the sum of
// its coordinates, so the same point always draws the same value.
float PointJitter(float fFirst, float fSecond, float fThird)
{
    RandomStream stream(RandomStream::PointSeed(fFirst, fSecond, fThird));
    return stream.Next();
}
} // namespace

SpinePlacementMasks::SpinePlacementMasks(CNode& parent, AssetLibrary& library)
    : m_parent(parent)
    , m_library(library)
{
}

bool SpinePlacementMasks::PassesAll(const std::vector<int>& maskIds, const ZelVector3& vPoint,
                                    const ZelMatrix3& matFrame)
{
    // An empty list passes, as does one whose ids are all missing from the library.
    for (int nId : maskIds)
    {
        const SMaskAsset* pMask = m_library.GetMask(nId);
        if (pMask == nullptr)
            continue;
        bool bPass = false;
        switch (pMask->Type)
        {
            case 0:
                bPass = TestElevation(vPoint, matFrame, *pMask);
                break;
            case 1:
                bPass = TestUvRect(vPoint, matFrame, *pMask);
                break;
            case 2:
                bPass = TestImage(vPoint, matFrame, *pMask);
                break;
            default:
                bPass = false; // an unknown kind fails its test
                break;
        }
        // The inversion comes after the test, so a ray that misses, or an unknown kind, passes an
        // exclusive mask.
        if (pMask->Exclusive)
            bPass = !bPass;
        if (!bPass)
            return false;
    }
    return true;
}

bool SpinePlacementMasks::TestElevation(const ZelVector3& vPoint, const ZelMatrix3& matFrame,
                                        const SMaskAsset& mask) const
{
    // Keyed on y + x + z, unlike the other two masks.
    const float fFuzz = mask.Fuzziness * (2.0f * PointJitter(vPoint.y, vPoint.x, vPoint.z) - 1.0f);
    float fHigh = 0.0f;
    float fLow = 0.0f;
    float z = vPoint.z;
    if (mask.UseRelative)
    {
        // The limits are fractions of the box height. With z from 0 to 10 and limits 0.2 and 0.6
        // the band is 2 to 6; a fuzz of 0.1 lifts a point at 1.5 to 2.5, which passes.
        const ZelBox& box = m_parent.GetBounds();
        const float fExtent = box.m_vMax.z - box.m_vMin.z;
        fHigh = box.m_vMin.z + fExtent * std::max(mask.MinElevation, mask.MaxElevation);
        fLow = box.m_vMin.z + fExtent * std::min(mask.MinElevation, mask.MaxElevation);
        if (box.IsValid())
            z += fExtent * fFuzz;
    }
    else
    {
        fHigh = std::max(mask.AbsMinElevation, mask.AbsMaxElevation);
        fLow = std::min(mask.AbsMinElevation, mask.AbsMaxElevation);
        z += (fHigh - fLow) * fFuzz;
    }
    // Written as a negated range so that a NaN height fails.
    if (!(fLow <= z && z <= fHigh))
        return false;
    // How upright the spine runs there.
    const float fSlope = std::fabs(Normalised(matFrame.Column(2)).z);
    // Only the size of the fuzz counts here, so it widens the slope range at both ends: a minimum
    // of 0.3 with a fuzz of -0.1 becomes 0.2.
    const float fAbsFuzz = std::fabs(fFuzz);
    return !(fSlope < std::max(mask.MinSlope - fAbsFuzz, 0.0f) || fSlope > std::min(mask.MaxSlope + fAbsFuzz, 1.0f));
}

bool SpinePlacementMasks::CastRay(const ZelVector3& vPoint, const ZelMatrix3& matFrame, const SMaskAsset& mask,
                                  float& fU, float& fV)
{
    ZelMatrix3 turned = matFrame;
    turned.RotateAxis(ZelVector3(-1.0f, 0.0f, 0.0f), 90.0f);
    const ZelVector3 vDirection = -turned.Column(2);
    const float fLength = m_parent.GetLength();
    // The ray starts ten parent lengths back from the point, against its own direction.
    const ZelVector3 vOrigin = vPoint - vDirection * (10.0f * fLength);
    NodeSkinVertex hit;
    NodeSkinVertexExtra hitExtra;
    int nKind = 0;
    if (!m_parent.HitTestSurface(vOrigin, vDirection, 0.0f, hit, hitExtra, 0, fLength, nullptr, nKind))
        return false;
    const float* pCoords = mask.Layer != 0 ? hit.m_afDetailTexCoord : hit.m_afTexCoord;
    fU = pCoords[0];
    fV = pCoords[1];
    return true;
}

bool SpinePlacementMasks::TestUvRect(const ZelVector3& vPoint, const ZelMatrix3& matFrame, const SMaskAsset& mask)
{
    float u = 0.0f;
    float v = 0.0f;
    if (!CastRay(vPoint, matFrame, mask, u, v))
        return false;
    // Not centred on zero as in the other tests: fuzziness 0.1 and a draw of 0.5 move each edge
    // out by 0.05.
    const float j = mask.Fuzziness * PointJitter(vPoint.x, vPoint.y, vPoint.z);
    return mask.MinU - j <= u && u <= mask.MaxU + j && mask.MinV - j <= v && v <= mask.MaxV + j;
}

bool SpinePlacementMasks::TestImage(const ZelVector3& vPoint, const ZelMatrix3& matFrame, const SMaskAsset& mask)
{
    float u = 0.0f;
    float v = 0.0f;
    if (!CastRay(vPoint, matFrame, mask, u, v))
        return false;
    // Fuzziness 0.4 and a draw of 0.75 give a threshold of 0.7; without fuzziness it stays 0.5.
    const float fThreshold = 0.5f + mask.Fuzziness * (2.0f * PointJitter(vPoint.x, vPoint.y, vPoint.z) - 1.0f);
    return m_library.SampleMask(mask, u, v) >= fThreshold;
}

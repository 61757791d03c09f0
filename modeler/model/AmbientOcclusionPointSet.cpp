/*
 * Turns visibility counts per direction into one record per point. ResetSums sizes and clears the
 * sums, AddQueryResults adds one camera's results to them, and Normalise converts them in place.
 * Because Normalise overwrites the sums, it runs once per reset, after the last camera.
 */
#include "model/AmbientOcclusionPointSet.h"

#include <algorithm>
#include <cmath>

void AmbientOcclusionPointSet::ResetSums()
{
    const size_t n = GetCount();
    m_vCounted.assign(n, 0.0f);
    m_vAccumulated.assign(4 * n, 0.0f);
    // With this empty, GetResults falls back to the accumulated records instead of an earlier
    // blur.
    m_vBlurred.clear();
}

void AmbientOcclusionPointSet::AddQueryResults(const float afCamera[3], size_t nFirst, size_t nCount,
                                               const uint32_t* puiPassed)
{
    const ZelVector3 vCamera = ZelVector3::Load(afCamera);
    for (size_t j = 0; j < nCount; ++j)
    {
        const size_t i = nFirst + j;
        const ZelVector3 vToPoint = ZelVector3::Load(&m_vPositions[3 * i]) - vCamera;
        // A one-sided point faces the camera only when its normal opposes this vector; edge-on
        // counts as facing away. Skipped directions stay out of the count and so do not darken the
        // point.
        if (m_vTwoSided[i] == 0 && Dot(ZelVector3::Load(&m_vNormals[3 * i]), vToPoint) >= 0.0f)
            continue;
        m_vCounted[i] += 1.0f;
        if (puiPassed[j] == 0)
            continue;
        const ZelVector3 vToCamera = Normalised(vToPoint);
        float* pRecord = &m_vAccumulated[4 * i];
        // The vector runs from camera to point, so subtracting it adds the direction toward the
        // camera.
        pRecord[0] -= vToCamera.x;
        pRecord[1] -= vToCamera.y;
        pRecord[2] -= vToCamera.z;
        pRecord[3] += 1.0f;
    }
}

void AmbientOcclusionPointSet::Normalise(const ZelBox& box, const AmbientOcclusionSettings& settings)
{
    const long n = static_cast<long>(GetCount());
    const float fBottom = box.m_vMin.z;
    const float fHeight = settings.m_fGroundHeight * (box.m_vMax.z - box.m_vMin.z);
    // A flat box has no ground band (and nothing to divide by).
    const bool bGround = settings.m_fGroundHeight > 0.0f && fHeight > 0.0f;
    const float fScale = bGround ? 1.0f / fHeight : 0.0f;
    const float fExponent = settings.m_fGroundEffect * 10.0f;
#pragma omp parallel for schedule(static)
    for (long i = 0; i < n; ++i)
    {
        const size_t u = static_cast<size_t>(i);
        float* pRecord = &m_vAccumulated[4 * u];
        // A point seen from 3 of 4 counted directions gets 0.75; one that faced no camera stays at
        // 0.
        if (m_vCounted[u] > 0.0f)
            pRecord[3] /= m_vCounted[u];
        if (bGround)
        {
            // In a box 8 high with a ground height of 0.125 the band is 1 high. With a ground
            // effect of 0.1 the exponent is 1, so a point 0.25 above the bottom is capped at 0.25.
            const float h = (m_vPositions[3 * u + 2] - fBottom) * fScale;
            if (h < 1.0f)
                pRecord[3] = std::min(pRecord[3], std::pow(std::max(h, 0.0f), fExponent));
        }
        // The offset comes after the cap, so it lifts ground points too and can take a value above
        // 1.
        pRecord[3] += settings.m_fGlobalOffset;
        ZelVector3 vBent = ZelVector3::Load(pRecord);
        vBent = (vBent.x == 0.0f && vBent.y == 0.0f && vBent.z == 0.0f) ? ZelVector3::Load(&m_vNormals[3 * u])
                                                                      : Normalised(vBent);
        vBent.Store(pRecord);
    }
}

/*
 * Places the cameras of the bake and fits a view to the box for each. Positions follow a spiral
 * over a dome; the view angle and depth range then come from measuring the box's eight corners
 * from each camera. Each pass depends only on its index and writes its own preallocated entry, so
 * the loop can run in parallel.
 */
#include "model/AmbientOcclusionSample.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

std::vector<AmbientOcclusionSample> MakeAmbientOcclusionSamples(const ZelBox& box, int nSamples,
                                                                float fSkyInfluence)
{
    const int n = std::max(nSamples, 0);
    std::vector<AmbientOcclusionSample> samples(static_cast<size_t>(n));
    const ZelVector3 vCentre = (box.m_vMin + box.m_vMax) * 0.5f;
    const float fRadius = Distance(box.m_vMin, box.m_vMax);
    const ZelVector3 vDome(vCentre.x, vCentre.y, box.m_vMin.z + fRadius * fSkyInfluence);
    const float fGolden = (3.0f - std::sqrt(5.0f)) * 3.14159265f;
#pragma omp parallel for schedule(static)
    for (int i = 0; i < n; ++i)
    {
        // For 10 samples u runs from -0.95 to -0.05. The height -fRadius * u is therefore always
        // positive, starting near the top of the dome.
        const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(n) - 1.0f;
        const float r = fRadius * std::sqrt(1.0f - u * u);
        const float fAngle = fGolden * static_cast<float>(i);
        const ZelVector3 vPosition = vDome + ZelVector3(r * std::cos(fAngle), r * std::sin(fAngle), -fRadius * u);
        // The view aims at the box's centre, not the dome's, so the corner angles are measured
        // from this line.
        const ZelVector3 vView = Normalised(vCentre - vPosition);
        float fWidest = 0.0f;
        float fNearest = FLT_MAX;
        float fFarthest = 0.0f;
        for (int nCorner = 0; nCorner < 8; ++nCorner)
        {
            const ZelVector3 vCorner((nCorner & 4) != 0 ? box.m_vMax.x : box.m_vMin.x,
                                     (nCorner & 2) != 0 ? box.m_vMax.y : box.m_vMin.y,
                                     (nCorner & 1) != 0 ? box.m_vMax.z : box.m_vMin.z);
            const ZelVector3 vToCorner = vCorner - vPosition;
            const float fLength = Length(vToCorner);
            fWidest = std::max(fWidest, AngleDegrees(Normalised(vToCorner), vView));
            fNearest = std::min(fNearest, fLength);
            fFarthest = std::max(fFarthest, fLength);
        }
        AmbientOcclusionSample& sample = samples[static_cast<size_t>(i)];
        vPosition.Store(sample.m_afPosition);
        // The widest corner angle is only half the view, hence the doubling.
        sample.m_fFieldOfView = 2.0f * fWidest;
        sample.m_fNear = 0.5f * fNearest;
        // The farthest point of a box is always a corner, so the far plane lies behind the whole
        // box.
        sample.m_fFar = 2.0f * fFarthest;
    }
    return samples;
}

/*
 * Extracts six frustum planes from a pair of matrices and tests spheres against them.
 * SetFromMatrices must run before IsCulled gives useful answers, and again whenever either matrix
 * changes. The planes lie in the space the modelview matrix takes as input, so sphere centres must
 * be given in that space.
 */
#include "view/FrustumCull.h"

#include "ZelViewMath.h"

#include <cmath>

CFrustumCull::CFrustumCull() : m_aafPlanes{} {}

CFrustumCull::~CFrustumCull() = default;

void CFrustumCull::SetFromMatrices(const double adModelview[16], const double adProjection[16])
{
    double adClip[16];
    ZelViewMath::Multiply(adProjection, adModelview, adClip);
    // Row i of the clip matrix.
    auto row = [&adClip](int i, int k) { return adClip[4 * k + i]; };
    // Each plane is row 3 plus or minus one of rows 0, 1, 2.
    static const int kaRow[PLANE_COUNT] = {0, 0, 1, 1, 2, 2};
    // The entries of both tables follow the order of the Plane enum; for example, right is row 3
    // minus row 0.
    static const double kaSign[PLANE_COUNT] = {-1.0, 1.0, 1.0, -1.0, -1.0, 1.0};
    for (int p = 0; p < PLANE_COUNT; ++p)
    {
        float afPlane[4];
        for (int k = 0; k < 4; ++k)
            afPlane[k] = static_cast<float>(row(3, k) + kaSign[p] * row(kaRow[p], k));
        // No guard: a zero normal gives non-numbers, which never cull.
        const float fLength = std::sqrt(afPlane[0] * afPlane[0] + afPlane[1] * afPlane[1] + afPlane[2] * afPlane[2]);
        // Scaling d together with the normal makes the plane value a true distance, which IsCulled
        // can compare with a radius.
        for (int k = 0; k < 4; ++k)
            m_aafPlanes[p][k] = afPlane[k] / fLength;
    }
}

bool CFrustumCull::IsCulled(const float afCentre[3], float fRadius) const
{
    for (const float* pPlane : m_aafPlanes)
    {
        const float fDistance =
            pPlane[0] * afCentre[0] + pPlane[1] * afCentre[1] + pPlane[2] * afCentre[2] + pPlane[3];
        // A sphere outside the frustum near a corner may pass all six tests and be kept.
        if (fDistance <= -fRadius)
            return true;
    }
    return false;
}

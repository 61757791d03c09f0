// The skin spine of a subdivision branch: its skeleton resampled at the
// rings of the control skin.

#include "meshing/subdiv/SkinSpine.h"

#include "node/NodePropertyRecord.h"
#include "node/TruncateToInt.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Each pass carries a frame's influence one ring further, so after five passes an inner frame
// depends on rings up to five places away.
const int kSmoothingPasses = 5;
} // namespace

std::vector<float> PlaceSkinSpineRings(const SubDivMeshSettings& settings, const SkinSpinePlacement& placement)
{
    int32_t nCount = 0;
    if (settings.m_bAbsoluteSegments)
    {
        nCount = std::max(settings.m_nAbsoluteSegments, 2);
    }
    else
    {
        const float fSize = settings.m_fSizeScalar;
        // Dividing by the size scalar keeps the ring count unchanged when the branch is only
        // rescaled: length 115 at scalar 2 gives 57.5, and 5 relative segments then give 5 x 57.5
        // x 0.04 = 11.5, cut to 11. A zero scalar counts as no length and gives the minimum of 2.
        const float fLength = fSize != 0.0f ? placement.fLength / fSize : 0.0f;
        nCount = TruncateToInt32(std::max(2.0f, settings.m_fRelativeSegments * fLength * 0.04f));
    }
    std::vector<float> positions;
    const MeshCurve& spacing = settings.m_segmentSpacing;
    // Without a curve record the list stays empty here, and only the parent-skin step below can
    // still add its two rings.
    if (spacing.m_pRecord != nullptr)
        spacing.m_pRecord->GetCurvePoints(*spacing.m_pConsole, static_cast<unsigned>(nCount), positions);

    if (placement.bOutOfParentSkin)
    {
        const float s = std::max(0.0f, settings.m_fIntersectionSmooth);
        const float fParent = placement.fParentRadius;
        const float fLength = placement.fLength;
        float a = s * fParent;
        // The 0.05 term keeps b apart from a when the smoothing is below 0.05. With smoothing 1,
        // parent radius 2 and length 20, a = 2 and b = 4, which become 0.1 and 0.2, and h is 0.25.
        float b = std::max(2.0f * s * fParent, 0.05f * fParent + a);
        a = fLength != 0.0f ? a / fLength : 0.0f;
        b = fLength != 0.0f ? b / fLength : 0.0f;
        const float h = b + (b - a) * 0.5f;
        // Regular rings short of h go before a and b are put in front, so ascending curve
        // positions stay ascending and none crowds the second ring.
        positions.erase(std::remove_if(positions.begin(), positions.end(), [h](float p) { return p < h; }),
                        positions.end());
        const float afFront[2] = {a, b};
        positions.insert(positions.begin(), afFront, afFront + 2);
    }
    return positions;
}

float BuildSkinSpine(const std::vector<SpineVertex>& skeleton, const std::vector<float>& rings,
                     std::vector<SpineVertex>& spine)
{
    // The output is emptied before the skeleton is read, so the two must be different vectors.
    spine.clear();
    if (skeleton.empty())
        return 0.0f;
    const size_t nPositions = rings.size();
    const int64_t nLast = static_cast<int64_t>(skeleton.size()) - 1;
    spine.resize(nPositions);
    float fSpineLength = 0.0f;
    for (size_t k = 0; k < nPositions; ++k)
    {
        const float p = rings[k];
        // The parameter runs over skeleton vertex indices, not over measured length: with 5
        // vertices and p = 0.6, x is 2.4, which blends vertices 2 and 3 at f = 0.4.
        const float x = static_cast<float>(nLast) * p;
        const int64_t nWhole = std::max<int64_t>(TruncateToInt32(x), 0);
        const size_t i0 = static_cast<size_t>(std::min(nWhole, nLast));
        // At or past the tip both indices are the last vertex, so the difference is zero and a p
        // above 1 still lands on the tip whatever f is.
        const size_t i1 = static_cast<size_t>(std::min(nWhole + 1, nLast));
        const float f = x - static_cast<float>(i0);
        const SpineVertex& lower = skeleton[i0];
        const SpineVertex& upper = skeleton[i1];

        SpineVertex& point = spine[k];
        point = SpineVertex();
        point.m_vPosition = lower.m_vPosition + (upper.m_vPosition - lower.m_vPosition) * f;
        for (int e = 0; e < 9; ++e)
            point.m_mFrame.m_af[e] = lower.m_mFrame.m_af[e] + (upper.m_mFrame.m_af[e] - lower.m_mFrame.m_af[e]) * f;
        // Blending matrices element by element does not keep the axes unit length or
        // perpendicular, so the frame is rebuilt after it.
        point.m_mFrame.Orthonormalize();
        if (k > 0)
            fSpineLength += Distance(point.m_vPosition, spine[k - 1].m_vPosition);
        // Distances add up straight chords between rings and start at 0 on the first ring, even
        // when that ring sits above the skeleton's base.
        point.m_fDistance = fSpineLength;
        point.m_fPercent = p;
    }

    // Each pass averages the neighbours' frames as they stood before it.
    if (nPositions > 2)
    {
        std::vector<ZelMatrix3> frames(nPositions);
        for (int nPass = 0; nPass < kSmoothingPasses; ++nPass)
        {
            for (size_t k = 0; k < nPositions; ++k)
                frames[k] = spine[k].m_mFrame;
            for (size_t k = 1; k + 1 < nPositions; ++k)
            {
                ZelMatrix3& frame = spine[k].m_mFrame;
                for (int e = 0; e < 9; ++e)
                    frame.m_af[e] = (frames[k - 1].m_af[e] + frames[k + 1].m_af[e]) * 0.5f;
                frame.Orthonormalize();
            }
        }
    }
    return fSpineLength;
}

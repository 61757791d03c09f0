// The tree model's level-of-detail selection: the level the view asks for,
// the transition between levels and the validation of the distances.

#include "model/TreeLevelOfDetail.h"

#include "model/TreeModel.h"

#include "ZelDisplaySystem.h"
#include "model/FrameView.h"
#include "model/FrameViewSource.h"

#include <algorithm>
#include <cmath>

namespace
{
const char* const kLodNearFarError = "LOD Error: 'Near' must be less than 'Far'";
const char* const kLodFarBillboardError = "LOD Error: 'Billboard start' must be greater than 'Far'";
const char* const kLodBillboardEndError = "LOD Error: 'Billboard end' must be greater than 'Billboard start'";

// 1 - t, t the share of the screen the model's bounding sphere covers,
// mapped from [s x 0.005 x s, s x 0.05 x s] onto [0, 1]: the more of the
// screen the tree fills, the more detailed the level.
float ScreenAreaFraction(const ZelBox& box, const FrameView& view, float fScale)
{
    // Every early exit here returns 0, the most detailed level, so a failed measurement never
    // coarsens the tree.
    if (!box.IsValid())
        return 0.0f; // nothing computed yet: nothing to measure
    const double adExtent[3] = {static_cast<double>(box.m_vMax.x) - box.m_vMin.x,
                                static_cast<double>(box.m_vMax.y) - box.m_vMin.y,
                                static_cast<double>(box.m_vMax.z) - box.m_vMin.z};
    // Half the box's diagonal: extents of 2, 2 and 1 give 0.5 x 3 = 1.5.
    const double dRadius =
        0.5 * std::sqrt(adExtent[0] * adExtent[0] + adExtent[1] * adExtent[1] + adExtent[2] * adExtent[2]);
    const float fArea = static_cast<float>(view.m_aiViewport[2]) * static_cast<float>(view.m_aiViewport[3]);
    // Written as a negation so that a NaN radius is turned away too.
    if (!(dRadius > 0.0) || fArea < 0.0f)
        return 0.0f;
    const double adCentre[3] = {(static_cast<double>(box.m_vMin.x) + box.m_vMax.x) * 0.5,
                                (static_cast<double>(box.m_vMin.y) + box.m_vMax.y) * 0.5,
                                (static_cast<double>(box.m_vMin.z) + box.m_vMax.z) * 0.5};
    // The camera's up axis in world space: the modelview's second row.
    const double* m = view.m_adModelview;
    // A point on the sphere straight above the centre as the camera sees it, so the distance
    // between the two projected points is the sphere's radius on screen.
    const double adRim[3] = {adCentre[0] + dRadius * m[1], adCentre[1] + dRadius * m[5],
                             adCentre[2] + dRadius * m[9]};
    double adA[3];
    double adB[3];
    if (!view.ProjectToWindow(adCentre, adA) || !view.ProjectToWindow(adRim, adB))
        return 0.0f;
    const double dx = adB[0] - adA[0];
    const double dy = adB[1] - adA[1];
    const double dz = adB[2] - adA[2];
    // The cap keeps d * d finite in a float even when the projection throws the rim point far
    // away.
    const float d = static_cast<float>(std::min(std::sqrt(dx * dx + dy * dy + dz * dz), 1000000.0));
    const float fLow = fScale * 0.005f * fScale;
    const float fHigh = fScale * 0.05f * fScale;
    // With scale 1, a 1000 x 1000 viewport and d = 100, the share is 0.01, t = 0.005 / 0.045 =
    // 0.11 and the result is 0.89. The share is d squared over the area, without pi.
    float t = (d * d / fArea - fLow) / (fHigh - fLow);
    // 0 / 0, from a zero area or a zero scale with d = 0, counts as covering nothing and gives the
    // least detailed end.
    if (std::isnan(t))
        t = 0.0f;
    return 1.0f - std::min(1.0f, std::max(0.0f, t));
}
} // namespace

TreeLevelOfDetail::TreeLevelOfDetail(CTreeModel& model, const TreeRootSettings& settings)
    : m_model(model), m_settings(settings)
{
}

// Fraction first, then level, then transition, each derived from the one before. The distance
// checks come last and run in every mode; their outcome does not hold back the values already set.
void TreeLevelOfDetail::ValidateLod(ZelDisplaySystem* pDisplay)
{
    FrameView view;
    const bool bHasView = DescribeFrameView(pDisplay, view);
    const int nActiveLods = m_settings.GetActiveLodCount();
    const int nStyle = m_settings.GetLodPreviewStyle();
    const float fNear = m_settings.GetLodNear();
    const float fFar = m_settings.GetLodFar();
    const float fBillboardStart = m_settings.GetBillboardStart();
    const float fBillboardEnd = m_settings.GetBillboardEnd();
    if (m_bLodByIndex)
    {
        // The reverse of the usual path: the level is given and the fraction follows, so level 2
        // of 5 gives 0.5. A single level would divide by zero.
        m_fLodFraction =
            nActiveLods == 1 ? 0.0f : static_cast<float>(m_nCurrentLod) / static_cast<float>(nActiveLods - 1);
        m_fLodTransition = 1.0f;
    }
    else
    {
        switch (nStyle)
        {
        case 0:
            m_fLodFraction = m_fManualLod;
            break;
        case 1:
            // Without a view to measure in, the most detailed level shows.
            m_fLodFraction =
                bHasView ? ScreenAreaFraction(m_model.GetBounds(), view, m_settings.GetLodScreenAreaScale()) : 0.0f;
            break;
        case 2:
            // Equal distances would divide by zero below; the least detailed end is taken instead.
            if (fNear == fFar)
                m_fLodFraction = 1.0f;
            else
            {
                // Without a view the last known distance stands.
                if (bHasView)
                {
                    // Measured from the world origin, not from the tree's bounds.
                    m_fCameraDistance = Length(ZelVector3::Load(view.m_afCameraPosition));
                }
                const float f = (m_fCameraDistance - fNear) / (fFar - fNear);
                m_fLodFraction = std::isnan(f) ? 0.0f : std::min(1.0f, std::max(0.0f, f));
            }
            break;
        default:
            m_fLodFraction = 0.0f;
            break;
        }

        const int nOld = m_nCurrentLod;
        // The cast truncates, so with 4 active levels a fraction of 0.5 gives 1.5 and level 1. The
        // last level is reached only at a fraction of 1.
        int nLod = static_cast<int>(static_cast<float>(nActiveLods - 1) * m_fLodFraction);
        // The active count can exceed the levels that exist, hence the upper limit; the lower one
        // below covers a count of zero.
        nLod = std::min(nLod, m_settings.GetLodCount() - 1);
        m_nCurrentLod = std::max(nLod, 0);
        // Marked on a change only, so a still view causes no rebuilding.
        if (m_nCurrentLod != nOld)
        {
            m_model.GetDrawState().MarkSelectionChanged();
            m_model.GetOverlays().MarkGuidesDirty();
        }

        const float w = m_settings.GetLodTransitionRange();
        if (w == 0.0f)
            m_fLodTransition = 1.0f;
        else
        {
            // Counted from the least detailed end. With 3 active levels, a fraction of 0.9 and w =
            // 0.5, x is 0.2 and the transition 0.4; at 0.7, x is 0.6 and the fade is already
            // complete.
            const float f = 1.0f - m_fLodFraction;
            if (nActiveLods == 1)
                m_fLodTransition = std::min(1.0f, f / w);
            else if (f >= 1.0f)
                m_fLodTransition = 1.0f;
            else
            {
                const float x = static_cast<float>(nActiveLods - 1) * f;
                const float g = x - std::floor(x);
                // g = 0 means exactly on a level, which shows in full rather than at zero.
                m_fLodTransition = (g == 0.0f || g / w > 1.0f) ? 1.0f : g / w;
            }
        }
    }

    m_bLodValid = false;
    // The manual style needs only near and far in order; the billboard distances go unchecked.
    if (nStyle == 0)
    {
        if (fFar > fNear)
            m_bLodValid = true;
        else
            m_vLodErrors.emplace_back(kLodNearFarError);
        return;
    }
    m_bLodValid = true;
    if (fNear >= fFar)
    {
        m_bLodValid = false;
        m_vLodErrors.emplace_back(kLodNearFarError);
    }
    // Equal distances fail as well. The checks are independent, so one call can append several
    // messages.
    if (fFar >= fBillboardStart)
    {
        m_bLodValid = false;
        m_vLodErrors.emplace_back(kLodFarBillboardError);
    }
    if (fBillboardStart >= fBillboardEnd)
    {
        m_bLodValid = false;
        m_vLodErrors.emplace_back(kLodBillboardEndError);
    }
}

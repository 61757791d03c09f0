/*
 * Connects a tree's cutout settings to the outline fits. The type and count are read first, the
 * fit runs on the mask stored in the tree, and the result goes back into the same cutout before
 * its out-of-date mark is cleared.
 */
#include "billboards/FitBillboardCutout.h"

#include "ZelProperty.h"
#include "billboards/CutoutOutline.h"
#include "settings/CSettingsTree.h"
#include "settings/SBillboardCutout.h"

#include <utility>

SCutoutPolygon FitCutoutPolygon(const SBillboardCutout& silhouette, int32_t nType, int32_t nCount)
{
    SCutoutPolygon polygon;
    if (nType == CSettingsTree::CUTOUT_TYPE_NONE || !silhouette.HasMaskBits())
        return polygon;
    // Types other than none and adaptive are fitted as slices.
    if (nType == CSettingsTree::CUTOUT_TYPE_ADAPTIVE)
        FitAdaptiveOutline(silhouette.m_vMask, silhouette.m_nWidth, silhouette.m_nHeight, nCount, polygon.m_vVertices,
                           polygon.m_vIndices);
    else
        FitSlicesOutline(silhouette.m_vMask, silhouette.m_nWidth, silhouette.m_nHeight, nCount, polygon.m_vVertices,
                         polygon.m_vIndices);
    return polygon;
}

void FitTreeCutout(CSettingsTree& tree)
{
    // The reads run a pending edit first, so its type and count count.
    const int32_t nType = tree.GetPropertyByNumber(CSettingsTree::CUTOUT_TYPE)->GetInt();
    const int32_t nCount = tree.GetPropertyByNumber(CSettingsTree::CUTOUT_SLICE_COUNT)->GetInt();
    SBillboardCutout& cutout = tree.GetCutout();
    SCutoutPolygon polygon = FitCutoutPolygon(cutout, nType, nCount);
    // An empty polygon is stored too, which removes an earlier outline. The mask is left as it is
    // for the next fit.
    cutout.m_vVertices = std::move(polygon.m_vVertices);
    cutout.m_vIndices = std::move(polygon.m_vIndices);
    tree.SetCutoutOutOfDate(false);
}

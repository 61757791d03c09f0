/*
 * Builds short lines at the corners of a box and hands them to the overlay renderer. Build appends
 * one segment per corner and axis, 24 in all, as 48 points that DrawBoxBrackets draws as a single
 * line list.
 */
#include "model/BoxBrackets.h"

#include "node/OverlayRenderer.h"

namespace BoxBrackets
{
void Build(const ZelBox& box, std::vector<ZelVector3>& points)
{
    if (!box.IsValid())
        return;
    const ZelVector3 vExtent = box.m_vMax - box.m_vMin;
    const float afStep[3] = {vExtent.x * 0.1f, vExtent.y * 0.1f, vExtent.z * 0.1f};
    for (int nCorner = 0; nCorner < 8; ++nCorner)
    {
        const bool abHigh[3] = {(nCorner & 1) != 0, (nCorner & 2) != 0, (nCorner & 4) != 0};
        const ZelVector3 vCorner(abHigh[0] ? box.m_vMax.x : box.m_vMin.x, abHigh[1] ? box.m_vMax.y : box.m_vMin.y,
                                 abHigh[2] ? box.m_vMax.z : box.m_vMin.z);
        for (int nAxis = 0; nAxis < 3; ++nAxis)
        {
            ZelVector3 vEnd = vCorner;
            // High corners step back and low ones forward, so each line runs inward along an edge:
            // for x from 0 to 10, from 0 to 1 and from 10 to 9.
            float* pComponent = nAxis == 0 ? &vEnd.x : (nAxis == 1 ? &vEnd.y : &vEnd.z);
            *pComponent += abHigh[nAxis] ? -afStep[nAxis] : afStep[nAxis];
            points.push_back(vCorner);
            points.push_back(vEnd);
        }
    }
}
} // namespace BoxBrackets

void DrawBoxBrackets(const ZelBox& box, const ZelRgba& color, float fLineWidth)
{
    std::vector<ZelVector3> points;
    BoxBrackets::Build(box, points);
    OverlayRenderer* pRenderer = OverlayRenderer::Get();
    // An invalid box leaves the list empty, and then nothing is drawn.
    if (!points.empty() && pRenderer != nullptr)
        pRenderer->DrawLineList(points, color, fLineWidth);
}

/*
 * Records a freehand stroke as world points on a camera-facing plane and passes it to the stroke
 * model. Start opens the stroke and fixes plane and spacing, Continue adds points as the pointer
 * moves, and Stop closes it; m_bDrawing tells the latter two whether a stroke is open.
 */
#include "view/StrokeCapture.h"

#include "node/CNode.h"
#include "view/NodeHandleGeometry.h"
#include "model/RenderContext.h"
#include "view/StrokeModel.h"

namespace
{
ZelVector3 Vector(const float af[3])
{
    return ZelVector3(af[0], af[1], af[2]);
}
} // namespace

bool CStrokeCapture::Start(CNode* pNode, const ZelVector3& vPicked, const RenderContext& view)
{
    m_bDrawing = false;
    m_vPoints.clear();
    if (pNode == nullptr)
        return false;
    const ZelVector3 vRight = Vector(view.m_vecRight);
    const ZelVector3 vUp = Vector(view.m_vecUp);
    const ZelVector3 vDirection = Vector(view.m_vecDirection);
    float fStart = -1.0f;
    float fAngle = -1.0f;
    int nPart = 0;
    if (!pNode->GetHandDrawnEditing().GetHandDrawnRange(vPicked, fStart, fAngle, nPart, vRight, vUp, vDirection))
        return false;
    m_model.SetHandDrawParent(pNode);
    m_model.BeginHandDrawnNode(fStart, fAngle, nPart);
    const CNode* pDrawn = m_model.GetStrokeNode();
    // Only a hand-drawn generator takes the points: anything else stops here.
    if (pDrawn == nullptr || !m_model.IsHandDrawnNode(*pDrawn))
    {
        // The stroke was already begun in the model, so it has to be closed before giving up.
        m_model.EndHandDrawnStroke();
        return false;
    }
    m_bDrawing = true;
    m_vPlaneNormal = Normalised(Cross(vRight, vUp));
    m_fPlaneDistance = -Dot(m_vPlaneNormal, vPicked);
    // Continue measures from the last point, so the list must not be empty while drawing.
    m_vPoints.push_back(vPicked);
    // A relative spacing of 0.05 on a node of length 40 gives 2 units.
    m_fSpacing = m_spacing.m_bAbsolute ? m_spacing.m_fAbsolute : pNode->GetLength() * m_spacing.m_fRelative;
    return true;
}

bool CStrokeCapture::Continue(const RenderContext& view, int nX, int nY)
{
    if (!m_bDrawing || m_model.GetStrokeNode() == nullptr)
    {
        // The drawn node went away (a compute deleted it).
        m_bDrawing = false;
        return false;
    }
    ZelVector3 vHit;
    if (!NodeHandleGeometry::IntersectPointerWithPlane(view, nX, nY, m_vPlaneNormal, m_fPlaneDistance, vHit))
        return false;
    // With a spacing of 2, a hit 1.5 away is dropped, but slow moves still add up because the
    // distance counts from the last kept point.
    if (Distance(vHit, m_vPoints.back()) <= m_fSpacing)
        return false;
    m_vPoints.push_back(vHit);
    // The model receives the whole list each time, not just the new point.
    m_model.ApplyHandDrawnStroke(m_vPoints);
    return true;
}

void CStrokeCapture::Stop()
{
    if (m_bDrawing)
        m_model.EndHandDrawnStroke();
    m_bDrawing = false;
}

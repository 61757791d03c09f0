// The drawing of the node handles: the discs behind kind-1 rings, then a grey
// outline pass and the coloured pass over it, with depth testing off so the
// handles stay visible inside the tree.

#include "view/gl/NodeManipulator.h"

#include "node/CNode.h"
#include "model/RenderContext.h"

#include "ZelSysApp.h"

#include <GL/glew.h>

#include <cmath>

namespace
{
// Float precision is enough here: the angles built from it only place points for drawing and
// picking.
const float kPi = 3.14159265358979f;
const int kDiscPoints = 30;
const int kConePoints = 12;

// Takes model coordinates, so the view's matrices must already be loaded. It is valid only between
// glBegin and glEnd.
void Vertex(const ZelVector3& v)
{
    glVertex3f(v.x, v.y, v.z);
}

ZelVector3 Vector(const float af[3])
{
    return ZelVector3(af[0], af[1], af[2]);
}

void ReportDefault()
{
    ZelPrintf(ZelSysApp::Instance(), "<error>[INTERNAL ERROR]Default reached in CNodeManipulator::Draw( )\n");
}

// A cone's side as a fan from the apex around the base circle in the X-Y
// plane of the frame.
void DrawCone(const ZelVector3& vApex, const ZelVector3& vBase, float fRadius, const ZelMatrix3& frame, bool bPoints)
{
    const ZelVector3 vX = frame.Column(0);
    const ZelVector3 vY = frame.Column(1);
    glBegin(GL_TRIANGLE_FAN);
    Vertex(vApex);
    for (int i = 0; i < kConePoints; ++i)
    {
        // Dividing by kConePoints - 1 makes the last point repeat the first: i = 11 gives 11 * 2pi
        // / 11, a full turn. A triangle fan does not close itself, so dividing by 12 would leave a
        // gap in the cone's side.
        const float a = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(kConePoints - 1);
        Vertex(vBase + fRadius * (std::cos(a) * vX + std::sin(a) * vY));
    }
    glEnd();
    if (!bPoints)
        return;
    glBegin(GL_POINTS);
    for (int i = 0; i < kConePoints; ++i)
    {
        const float a = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(kConePoints - 1);
        Vertex(vBase + fRadius * (std::cos(a) * vX + std::sin(a) * vY));
    }
    glEnd();
}
} // namespace

void CNodeManipulator::Draw(const RenderContext& view, bool bActiveViewport)
{
    if (!m_bEnabled)
        return;
    // Refresh comes before the resize and the loops, so that the counts match the handle list that
    // is about to be drawn. Handles new to the list start at 0, which means no pick polyline yet.
    Refresh();
    m_vPolylineCounts.resize(m_vHandles.size(), 0);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_POLYGON_BIT);
    // The six clip plane enums are consecutive, so the loop reaches each of them. A plane left on
    // by the scene would cut the handles, and DrawRing needs plane 0 for itself.
    for (GLenum ePlane = GL_CLIP_PLANE0; ePlane <= GL_CLIP_PLANE5; ++ePlane)
        glDisable(ePlane);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Alpha to coverage came with OpenGL 1.3; on an older context the enum would raise an error.
    if (GLEW_VERSION_1_3)
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);

    // With the depth test off, drawing order alone decides what lies on top, so the translucent
    // discs go first and the lines of both passes stay clear over them. The null test keeps a
    // record without a node from matching when there is no active node.
    for (const NodeManipulatorRecord& handle : m_vHandles)
        if (handle.m_nKind == 1 && handle.m_pNode == m_pActiveNode && m_pActiveNode != nullptr)
            DrawDisc(handle, view);

    m_bOutlinePass = true;
    glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
    glLineWidth(4.0f);
    glPointSize(4.0f);
    // Line mode turns the cone fans into wide grey edges, which stick out around the filled cones
    // of the next pass.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    for (size_t i = 0; i < m_vHandles.size(); ++i)
    {
        if (m_vHandles[i].m_pNode != m_pActiveNode || m_pActiveNode == nullptr)
        {
            // Not shown: cannot be picked.
            m_vPolylineCounts[i] = 0;
            continue;
        }
        DrawHandle(i, view, bActiveViewport, true);
    }

    m_bOutlinePass = false;
    // Back to filled polygons, so the arrow heads become solid over their grey edges.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPointSize(1.0f);
    for (size_t i = 0; i < m_vHandles.size(); ++i)
        if (m_vHandles[i].m_pNode == m_pActiveNode && m_pActiveNode != nullptr)
            DrawHandle(i, view, bActiveViewport, false);
    glPopAttrib();
}

// Sets the colour and widths for one pass, then hands over by kind. A kind outside 0 to 3 is
// reported and not drawn; as both passes come through here, one such handle gives two messages per
// draw.
void CNodeManipulator::DrawHandle(size_t nHandle, const RenderContext& view, bool bActiveViewport, bool bOutline)
{
    const NodeManipulatorRecord& handle = m_vHandles[nHandle];
    if (handle.m_nKind < 0 || handle.m_nKind > 3)
    {
        ReportDefault();
        return;
    }
    if (handle.m_nKind != 3)
    {
        if (bOutline)
            glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
        else
        {
            // m_nHovered is kNoHandle (-1) when nothing is hovered, which equals no index, so
            // every handle is then white.
            if (static_cast<int>(nHandle) == m_nHovered)
                glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
            else
                glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            // The outline pass starts at width 4, so a 2 pixel line over it leaves about one pixel
            // of grey on each side.
            glLineWidth(2.0f);
            glPointSize(4.0f);
        }
    }
    switch (handle.m_nKind)
    {
    case 0:
    case 1:
        DrawRing(nHandle, view, bActiveViewport);
        break;
    case 2:
        DrawArrow(nHandle, view, bActiveViewport, bOutline);
        break;
    default:
        // Kind 3 looks the same in both passes and so is blended twice: alpha 0.5 over 0.5 covers
        // 0.75 of the background. Its count is set to 0, so it offers no polyline to pick.
        glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
        glLineWidth(2.0f);
        glPointSize(6.0f);
        glBegin(GL_LINES);
        Vertex(handle.m_vPosition);
        Vertex(handle.m_vTarget);
        glEnd();
        m_vPolylineCounts[nHandle] = 0;
        break;
    }
}

void CNodeManipulator::DrawRing(size_t nHandle, const RenderContext& view, bool bActiveViewport)
{
    NodeManipulatorRecord& handle = m_vHandles[nHandle];
    // The centre dot is drawn before the clip plane is switched on, because it lies exactly on
    // that plane and could be lost to rounding.
    glBegin(GL_POINTS);
    Vertex(handle.m_vPosition);
    glEnd();
    // Only the half facing the camera: the clip plane through the centre
    // keeps what lies towards the viewer.
    const ZelVector3 vToViewer = -Vector(view.m_vecDirection);
    // A point is kept when its dot product with vToViewer is at least the centre's. For a viewer
    // along +z and a centre at z = 5 the plane is (0, 0, 1, -5), which keeps z >= 5. OpenGL
    // transforms the plane by the modelview current at this call, so the view must be loaded by
    // then.
    const GLdouble adPlane[4] = {vToViewer.x, vToViewer.y, vToViewer.z,
                                 -static_cast<double>(Dot(vToViewer, handle.m_vPosition))};
    glClipPlane(GL_CLIP_PLANE0, adPlane);
    glEnable(GL_CLIP_PLANE0);
    const ZelVector3 vX = handle.m_matFrame.Column(0);
    const ZelVector3 vY = handle.m_matFrame.Column(1);
    const int n = NodeManipulatorRecord::kRingPoints;
    glBegin(GL_LINE_LOOP);
    bool bProjected = bActiveViewport;
    for (int i = 0; i < n; ++i)
    {
        const float a = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(n - 1);
        const ZelVector3 v = handle.m_vPosition + handle.m_fScale * (std::cos(a) * vX + std::sin(a) * vY);
        Vertex(v);
        if (bActiveViewport)
        {
            // Clipping affects only what is drawn: the stored model and screen points cover the
            // whole ring, the hidden half included.
            handle.m_avRingModel[static_cast<size_t>(i)] = v;
            // The projection stands before the && so that it runs for each point even after an
            // earlier one has failed.
            bProjected =
                NodeHandleGeometry::ProjectToWindow(view, v, handle.m_avRingScreen[static_cast<size_t>(i)]) &&
                bProjected;
        }
    }
    glEnd();
    glDisable(GL_CLIP_PLANE0);
    // A single point that cannot be projected makes the whole ring unpickable in this view.
    // Drawing in another viewport leaves the count alone, so the polyline from the active viewport
    // stays valid for picking.
    if (bActiveViewport)
        m_vPolylineCounts[nHandle] = bProjected ? static_cast<uint8_t>(n) : 0;
}

void CNodeManipulator::DrawArrow(size_t nHandle, const RenderContext& view, bool bActiveViewport, bool bOutline)
{
    NodeManipulatorRecord& handle = m_vHandles[nHandle];
    const ZelVector3 vZ = handle.m_matFrame.Column(2);
    const float fSize = handle.m_fScale;
    const ZelVector3 vTip = handle.m_vPosition + fSize * vZ;
    glBegin(GL_LINES);
    Vertex(handle.m_vPosition);
    Vertex(vTip);
    glEnd();
    // A head at each end: the value goes both ways.
    DrawCone(vTip, vTip - 0.2f * fSize * vZ, 0.1f * fSize, handle.m_matFrame, bOutline);
    DrawCone(handle.m_vPosition, handle.m_vPosition + 0.2f * fSize * vZ, 0.1f * fSize, handle.m_matFrame, bOutline);
    // The polyline is the same in both passes, so only the coloured pass stores it. Just entries 0
    // and 1 of the ring arrays are used, the two ends of the shaft.
    if (bOutline || !bActiveViewport)
        return;
    handle.m_avRingModel[0] = handle.m_vPosition;
    handle.m_avRingModel[1] = vTip;
    const bool bProjected = NodeHandleGeometry::ProjectToWindow(view, handle.m_vPosition, handle.m_avRingScreen[0]) &&
                            NodeHandleGeometry::ProjectToWindow(view, vTip, handle.m_avRingScreen[1]);
    m_vPolylineCounts[nHandle] = bProjected ? 2 : 0;
}

// Built from the view's right and up vectors instead of the handle's frame, so the disc faces the
// viewer however the ring is turned. Its radius is the ring's own scale.
void CNodeManipulator::DrawDisc(const NodeManipulatorRecord& handle, const RenderContext& view)
{
    const ZelVector3 vRight = Vector(view.m_vecRight);
    const ZelVector3 vUp = Vector(view.m_vecUp);
    ZelVector3 avPoints[kDiscPoints];
    for (int i = 0; i < kDiscPoints; ++i)
    {
        // Here the divisor is the full point count, so no point is repeated: the line loop closes
        // itself, and the fan, starting from a rim point, fills the disc because it is convex.
        const float a = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(kDiscPoints);
        avPoints[i] = handle.m_vPosition + handle.m_fScale * (std::cos(a) * vRight + std::sin(a) * vUp);
    }
    glColor4f(0.75f, 0.75f, 0.75f, 0.15f);
    glBegin(GL_TRIANGLE_FAN);
    for (const ZelVector3& v : avPoints)
        Vertex(v);
    glEnd();
    glColor4f(0.75f, 0.75f, 0.75f, 0.25f);
    glLineWidth(2.0f);
    glBegin(GL_LINE_LOOP);
    for (const ZelVector3& v : avPoints)
        Vertex(v);
    glEnd();
}

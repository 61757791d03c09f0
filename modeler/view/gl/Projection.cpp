/*
 * Holds the behaviour that viewport projections share: loading matrices into GL, capturing them
 * into the render context, drawing the name label and ground grid, and turning mouse events into
 * pick requests. A derived view fills a ViewMatrices and, when picking, passes it through
 * BuildPickProjection; LoadView then loads it into GL and CaptureView reads the result back for
 * the context. The press, drag, wheel and release handlers share the button flags, the press point
 * and the last pointer position, and the pick region is centred on that last position. Letterbox
 * offset and sample jitter are program-wide, so they act on every view at once.
 */
#include "view/gl/Projection.h"

#include "model/RenderContext.h"

#include "ZelGrid.h"
#include "ZelMasterXMLInterface.h"
#include "ZelRect.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "ZelViewMath.h"
#include "ZelViewportOffset.h"
#include "gl/ZelTextureText.h"

#include <GL/glew.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace
{
const char* const kapMin[3] = {"m_boxExtents_m_vecMin_0", "m_boxExtents_m_vecMin_1", "m_boxExtents_m_vecMin_2"};
const char* const kapMax[3] = {"m_boxExtents_m_vecMax_0", "m_boxExtents_m_vecMax_1", "m_boxExtents_m_vecMax_2"};

// A value from a file; one that is not finite takes the default.
float ReadFinite(const ZelMasterXMLInterface& xml, const char* pName, float fDefault)
{
    // NaN or infinity in a file would spread through the bounds and matrices, so it is replaced
    // here at the point of reading.
    const float fValue = xml.ReadFloat(pName, fDefault);
    return std::isfinite(fValue) ? fValue : fDefault;
}

// Index access to the components, so that the extents can be read and written in a loop; an index
// other than 0 or 1 gives z.
float& At(ZelVector3& v, int i)
{
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
} // namespace

// Shared by all views. While it is not (0, 0), LoadView shifts every projection it loads, so it
// has to be set back to zero after use.
float CProjection::s_afSampleJitter[2] = {0.0f, 0.0f};

// The scene bounds start as a unit cube about the origin and stay so until SetSceneBounds or
// ReadXml replaces them.
CProjection::CProjection(ZelGrid* pGrid, RenderContext* pView)
    : m_pGrid(pGrid), m_pView(pView), m_boxExtents(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f)
{
}

CProjection::~CProjection() = default;

void CProjection::DrawGrid() {}

void CProjection::DrawLabel(bool bIsCurrent, const float*, bool bShowLabel)
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    const bool bCapturing = pApp != nullptr && pApp->IsRenderingScreenshot();
    if (bShowLabel && !bCapturing)
    {
        // Only the modelview is pushed and popped. The projection stays at this pixel-sized ortho,
        // so a view has to be loaded again before more 3D drawing.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, static_cast<double>(m_uiWidth), 0.0, static_cast<double>(m_uiHeight), -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        // These groups cover the enables, the polygon mode and the line width changed below. The
        // shader program is not part of the attribute stack, so none is bound afterwards.
        glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_LINE_BIT);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_ALPHA_TEST);
        if (GLEW_VERSION_1_3)
            glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glLineWidth(1.0f);
        if (GLEW_VERSION_2_0)
            glUseProgram(0);

        ZelTextureText text;
        text.SetScale(14.0f);
        text.SetAlignment(0);
        ZelTextureText::BeginDraw(true);
        if (bIsCurrent)
            glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
        else
            glColor4f(0.2f, 0.2f, 0.2f, 1.0f);
        const std::string strName = GetName();
        // The ortho's origin is the bottom left corner with y upwards, so the height less 2 puts
        // the text just below the top edge.
        glTranslatef(4.0f, static_cast<float>(m_uiHeight) - 2.0f, 0.0f);
        text.DrawText(strName.c_str(), 0.0f);
        const ZelBox bounds = text.GetTextBounds(strName.c_str());
        // The 4 added pixels are the left margin from the translation above, so the width reaches
        // from the viewport's edge to the end of the text.
        m_nLabelWidth = static_cast<int32_t>(bounds.m_vMax.x - bounds.m_vMin.x + 4.0f);

        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
    }
    // Outside the condition on purpose: the context needs the label viewport even when the label
    // is hidden or a screenshot is being rendered.
    GLint aiViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, aiViewport);
    for (int i = 0; i < 4; ++i)
        m_pView->m_aiLabelViewport[i] = aiViewport[i];
}

void CProjection::CaptureView(bool bPick)
{
    // Reads back what GL holds now, so the view's matrices must already be loaded, and a sample
    // jitter in the projection is captured with them.
    double adModelview[16];
    double adProjection[16];
    GLint aiViewport[4] = {0, 0, 0, 0};
    glGetDoublev(GL_MODELVIEW_MATRIX, adModelview);
    glGetDoublev(GL_PROJECTION_MATRIX, adProjection);
    glGetIntegerv(GL_VIEWPORT, aiViewport);
    const int32_t aiView[4] = {aiViewport[0], aiViewport[1], aiViewport[2], aiViewport[3]};
    CaptureLoadedView(bPick, adModelview, adProjection, aiView);
}

void CProjection::CaptureLoadedView(bool bPick, const double adModelview[16], const double adProjection[16],
                              const int32_t aiViewport[4])
{
    m_pView->Capture(adModelview, adProjection, aiViewport, m_uiWidth, m_uiHeight, bPick);
}

Zel3dCamera* CProjection::GetCamera()
{
    return nullptr;
}

void CProjection::CopyCamera() {}

void CProjection::PasteCamera() {}

void CProjection::ResetCamera() {}

bool CProjection::CanCopyCamera() const
{
    return false;
}

bool CProjection::CanPasteCamera() const
{
    return false;
}

bool CProjection::CanResetCamera() const
{
    return false;
}

void CProjection::SetSceneBounds(const ZelBox& box)
{
    m_boxExtents = box;
}

ZelBox CProjection::GetSceneBounds() const
{
    return m_boxExtents;
}

void CProjection::Reserved0() {}

bool CProjection::Reserved1()
{
    return false;
}

int CProjection::GetLabelWidth() const
{
    return m_nLabelWidth;
}

bool CProjection::GetRubberBandBox(ZelBox&)
{
    return false;
}

void CProjection::ForgetObject(ZelDisplayObject*) {}

bool CProjection::Animate()
{
    return false;
}

bool CProjection::OnLeftPress(int nX, int nY, ZelMouseState&, bool, bool bPickOnPress)
{
    // A new press starts a fresh gesture: drag and pick state left from the last one must not
    // decide this one.
    m_bRubberBandReady = 0;
    m_bDragged = 0;
    m_bPickRequested = 0;
    if (m_pGrid != nullptr)
        m_pGrid->PixelToWorld(nX, nY);
    m_nPressX = m_nLastX = nX;
    m_nPressY = m_nLastY = nY;
    m_bLeftDown = 1;
    if (bPickOnPress && m_bMiddleDown == 0)
        m_bPickRequested = 1;
    return false;
}

bool CProjection::OnLeftRelease(int, int, ZelMouseState&, bool)
{
    // Overwrites a request made at the press as well: a press that turned into a drag ends without
    // a pick. The drag flag is left for the next left press to clear.
    m_bPickRequested = (m_bDragged == 0 && m_bMiddleDown == 0) ? 1 : 0;
    m_bLeftDown = 0;
    // With the middle button still held the gesture goes on as a middle drag, which is reported as
    // a change of the view.
    return m_bMiddleDown != 0;
}

bool CProjection::OnMiddlePress(int nX, int nY, ZelMouseState&, bool)
{
    m_bRubberBandReady = 0;
    m_bPickRequested = 0;
    if (m_pGrid != nullptr)
        m_pGrid->PixelToWorld(nX, nY);
    m_nPressX = m_nLastX = nX;
    m_nPressY = m_nLastY = nY;
    m_bMiddleDown = 1;
    return false;
}

bool CProjection::OnMiddleRelease(int, int, ZelMouseState&, bool)
{
    m_bRubberBandReady = 0;
    m_bMiddleDown = 0;
    m_bPickRequested = 0;
    return m_bLeftDown != 0;
}

bool CProjection::OnDrag(int nX, int nY, int, int, ZelMouseState&, bool, bool*)
{
    m_bPickRequested = 0;
    // The last position has to be stored before HasDragged, which compares it with the press
    // point.
    m_nLastX = nX;
    m_nLastY = nY;
    // The flag is set but not cleared here. A press at x 100 dragged to 104 and back to 101 still
    // counts as a drag.
    if (HasDragged())
        m_bDragged = 1;
    return false;
}

bool CProjection::OnWheel(int, int, int16_t, ZelMouseState&, bool)
{
    m_bPickRequested = 0;
    // A press with a wheel turn in it is no click: the release must not pick.
    if (m_bLeftDown != 0 || m_bMiddleDown != 0)
        m_bDragged = 1;
    return false;
}

bool CProjection::HasDragged() const
{
    // Each axis is tested alone and exactly 3 pixels is still a click: from (100, 100) to (103,
    // 97) is no drag, to (104, 100) is one.
    return std::fabs(static_cast<float>(m_nPressX - m_nLastX)) > 3.0f ||
           std::fabs(static_cast<float>(m_nPressY - m_nLastY)) > 3.0f;
}

void CProjection::SetViewportSize(unsigned int uiWidth, unsigned int uiHeight)
{
    m_uiWidth = uiWidth;
    m_uiHeight = uiHeight;
    // Converted before dividing: 800 / 600 in unsigned integers would give 1 in place of 1.333.
    m_fAspectRatio = static_cast<float>(uiWidth) / static_cast<float>(uiHeight);
}

void CProjection::SetPickRequested(bool bRequested)
{
    m_bPickRequested = bRequested ? 1 : 0;
}

bool CProjection::IsPickRequested() const
{
    return m_bPickRequested != 0;
}

void CProjection::ClearPickRequest()
{
    m_bPickRequested = 0;
}

void CProjection::OnHover(int nX, int nY)
{
    // Keeps the pick region under the pointer while no button is down, since BuildPickProjection
    // uses the last position and not the press point.
    m_nLastX = nX;
    m_nLastY = nY;
}

void CProjection::WriteXml(ZelMasterXMLInterface& xml)
{
    for (int i = 0; i < 3; ++i)
        xml.WriteFloat(kapMin[i], At(m_boxExtents.m_vMin, i));
    for (int i = 0; i < 3; ++i)
        xml.WriteFloat(kapMax[i], At(m_boxExtents.m_vMax, i));
    xml.WriteInt("m_uiWidth", static_cast<int>(m_uiWidth));
    xml.WriteInt("m_uiHeight", static_cast<int>(m_uiHeight));
    xml.WriteFloat("m_fAspectRatio", m_fAspectRatio);
    xml.WriteBool("m_bShowBackground", m_bShowBackground != 0);
}

bool CProjection::ReadXml(ZelMasterXMLInterface& xml)
{
    // The defaults are inside out, minimum at FLT_MAX and maximum at -FLT_MAX, which marks an
    // empty box; the first real point merged into such a box sets both ends.
    for (int i = 0; i < 3; ++i)
        At(m_boxExtents.m_vMin, i) = ReadFinite(xml, kapMin[i], FLT_MAX);
    for (int i = 0; i < 3; ++i)
        At(m_boxExtents.m_vMax, i) = ReadFinite(xml, kapMax[i], -FLT_MAX);
    m_uiWidth = static_cast<uint32_t>(xml.ReadInt("m_uiWidth", 0));
    m_uiHeight = static_cast<uint32_t>(xml.ReadInt("m_uiHeight", 0));
    m_fAspectRatio = ReadFinite(xml, "m_fAspectRatio", 1.0f);
    m_bShowBackground = xml.ReadBool("m_bShowBackground", true) ? 1 : 0;
    return true;
}

void CProjection::ScaleView(float) {}

void CProjection::SetCameraName(const char*) {}

float CProjection::GetFixedAspect() const
{
    return -1.0f;
}

void CProjection::LookAt(const float*) {}

void CProjection::SetLetterboxOffset(int nX, int nY)
{
    int nOldX = 0;
    int nOldY = 0;
    int nWidth = 0;
    int nHeight = 0;
    int nFullWidth = 0;
    int nFullHeight = 0;
    // The setter takes offset, size and full size together, so the present sizes are read first
    // and passed back unchanged.
    ZelGetViewportOffset(nOldX, nOldY, nWidth, nHeight);
    ZelGetViewportFullSize(nFullWidth, nFullHeight);
    ZelSetViewportOffset(nX, nY, nWidth, nHeight, nFullWidth, nFullHeight);
}

void CProjection::GetLetterboxOffset(int& nX, int& nY)
{
    int nWidth = 0;
    int nHeight = 0;
    ZelGetViewportOffset(nX, nY, nWidth, nHeight);
}

void CProjection::DrawGroundGrid()
{
    if (m_pGrid == nullptr)
        return;
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    if (GLEW_VERSION_1_3)
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    const ZelVector3 size = m_boxExtents.m_vMax - m_boxExtents.m_vMin;
    // Half of the largest extent on any axis, height included, so a tall narrow tree gets a wide
    // grid too. The absolute values allow for a box with swapped corners.
    float fHalf = std::fmax(std::fabs(size.x), std::fmax(std::fabs(size.y), std::fabs(size.z))) * 0.5f;
    bool bSnap = false;
    float fSnapStep = 0.0f;
    m_pGrid->GetTransSnap(bSnap, fSnapStep);
    // A scene with a half size of 5 and cells of 2 gets (2 + 1) * 2 = 6. A half size of 6 gets 8.
    // With a zero cell the half size is used as it is.
    const float fCell = fSnapStep * static_cast<float>(m_pGrid->GetSpacing());
    // Whole cells, with at least one to spare around the scene.
    if (fCell != 0.0f)
        fHalf = (std::trunc(fHalf / fCell) + 1.0f) * fCell;
    // The square is centred on the origin, whatever the centre of the box.
    m_pGrid->SetView(ZelRect(-fHalf, -fHalf, fHalf, fHalf));
    m_pGrid->DrawGridInView();
    glPopAttrib();
}

void CProjection::BuildPickProjection(ViewMatrices& matrices, const int32_t aiViewport[4], int nOffsetX,
                                      int nOffsetY) const
{
    const int aiView[4] = {aiViewport[0], aiViewport[1], aiViewport[2], aiViewport[3]};
    double adPick[16];
    // The pointer position is relative to the viewport, so its origin is added to reach window
    // coordinates. With a viewport x of 50, a pointer x of 100 and no offset the region is centred
    // on x 150.
    ZelViewMath::PickMatrix(static_cast<double>(m_nLastX + aiViewport[0] - nOffsetX),
                            static_cast<double>(aiViewport[1] + m_nLastY - nOffsetY), 6.0, 6.0, aiView, adPick);
    // The pick matrix acts after the projection and the product goes to its own array; the normal
    // projection stays intact for drawing.
    ZelViewMath::Multiply(adPick, matrices.m_adProjection, matrices.m_adPickProjection);
    matrices.m_bPick = true;
}

void CProjection::SetSampleJitter(float fX, float fY)
{
    s_afSampleJitter[0] = fX;
    s_afSampleJitter[1] = fY;
}

void CProjection::LoadView(const ViewMatrices& matrices, bool bPick)
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(matrices.m_adProjection);
    if (s_afSampleJitter[0] != 0.0f || s_afSampleJitter[1] != 0.0f)
    {
        // A translation in clip space after the projection: x += jx w, y += jy w.
        double adJittered[16];
        for (int i = 0; i < 16; ++i)
            adJittered[i] = matrices.m_adProjection[i];
        for (int nColumn = 0; nColumn < 4; ++nColumn)
        {
            // Row 3 of a column-major matrix yields clip w, so adding a multiple of it to rows 0
            // and 1 moves the image by the same amount at every depth. For a perspective with row
            // 3 (0, 0, -1, 0) only column 2 changes; for an ortho with (0, 0, 0, 1) only the
            // translation does.
            adJittered[nColumn * 4 + 0] += s_afSampleJitter[0] * matrices.m_adProjection[nColumn * 4 + 3];
            adJittered[nColumn * 4 + 1] += s_afSampleJitter[1] * matrices.m_adProjection[nColumn * 4 + 3];
        }
        glLoadMatrixd(adJittered);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(matrices.m_adModelview);
    // Both flags are needed: without BuildPickProjection the pick array was not filled, and the
    // context then keeps its former pick projection.
    if (bPick && matrices.m_bPick)
    {
        for (int i = 0; i < 16; ++i)
            m_pView->m_adPickProjection[i] = matrices.m_adPickProjection[i];
    }
    m_pView->m_bOrthographic = matrices.m_bOrthographic ? 1 : 0;
    // Last, because the capture reads the matrices back from GL.
    CaptureView(bPick);
}

void CProjection::ReadViewport(int32_t aiViewport[4])
{
    GLint aiView[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, aiView);
    for (int i = 0; i < 4; ++i)
        aiViewport[i] = aiView[i];
}

/*
 * Draws the text, sliders and gauges that lie over the tree view, with fixed-function OpenGL in
 * window pixels counted from the bottom left. DrawHud is the entry: it sets up the projection and
 * state, calls the part-drawing methods that apply to the frame, and restores the matrices and
 * pushed attributes. Drawing also feeds the pointer: the LOD slider and the wind gauges store
 * their positions and hit areas in the shared TreeWindowPointerState, and read its hover flags
 * back to choose colours and labels. LoadDisplayResources supplies the knob textures and the font
 * scale that this drawing uses. The geometry itself comes from TreeWindowFrameRules.
 */
#include "treewindow/gl/CTreeWindowHud.h"

#include "model/TreeModel.h"
#include "node/CNodeGenerator.h"
#include "nodes/start/StartNode.h"
#include "treewindow/TreeWindowFrameRules.h"
#include "treewindow/TreeWindowPointerState.h"
#include "treewindow/TreeWindowStatistics.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/FrameRenderer.h"
#include "view/gl/NodeManipulator.h"
#include "wind/CFan.h"

#include "gl/ZelGlTexture.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <omp.h>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace
{
const float kText[4] = {1.0f, 1.0f, 1.0f, 0.75f};
const float kNotice[4] = {1.0f, 0.5f, 0.0f, 1.0f};
const float kDisabled[4] = {1.0f, 0.75f, 0.0f, 1.0f};
const float kDistance[4] = {0.2f, 0.8f, 0.6f, 0.5f};
const float kInRange[4] = {1.0f, 1.0f, 0.5f, 0.75f};
const float kOwnerSelected[4] = {0.0f, 1.0f, 1.0f, 1.0f};
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// The slider's column: hit from the left edge to here.
const float kLodColumnRight = 37.0f;
// The wind column's left edge, from the view's right edge.
const float kWindColumnWidth = 51.0f;
const float kHighlight[4] = {1.0f, 1.0f, 0.5f, 0.95f};
const float kHovered[4] = {1.0f, 1.0f, 0.0f, 1.0f};
const float kWarning[4] = {0.6f, 0.0f, 0.0f, 1.0f};
const float kSlider[4] = {0.239216f, 0.403922f, 0.576471f, 0.75f};
const float kStrength[4] = {0.239216f, 0.403922f, 0.576471f, 0.75f};
// Font alignment codes.
const int kLeftTop = 0;
// A bottom code is the matching top code plus 9. With a top code the text hangs below its anchor,
// with a bottom code it stands above it.
const int kCentreTop = 1;
const int kRightTop = 2;
const int kLeftBottom = 9;
const int kCentreBottom = 10;
const int kRightBottom = 11;

void Color(const float afColor[4])
{
    glColor4fv(afColor);
}

void Line(float fX0, float fY0, float fX1, float fY1)
{
    glBegin(GL_LINES);
    glVertex2f(fX0, fY0);
    glVertex2f(fX1, fY1);
    glEnd();
}

// The corners run around the rectangle, so the same four points serve as a filled quad with
// GL_QUADS and as an outline with GL_LINE_LOOP. The texture coordinates have no effect while
// texturing is off.
void Quad(float fX0, float fY0, float fX1, float fY1, GLenum eMode)
{
    glBegin(eMode);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(fX0, fY0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(fX1, fY0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(fX1, fY1);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(fX0, fY1);
    glEnd();
}

// A 12 x 12 knob from x, centred on y: the knob texture, then its outline.
void Knob(const ZelTexture& knob, const ZelTexture& outline, float fX, float fY, const float afKnob[4],
          const float afOutline[4])
{
    // Each layer is skipped when its texture cannot be bound. The outline comes second so that it
    // lies on top, and texturing is off afterwards.
    glEnable(GL_TEXTURE_2D);
    Color(afKnob);
    if (ZelBindTexture(knob))
        Quad(fX, fY - 6.0f, fX + 12.0f, fY + 6.0f, GL_QUADS);
    Color(afOutline);
    if (ZelBindTexture(outline))
        Quad(fX, fY - 6.0f, fX + 12.0f, fY + 6.0f, GL_QUADS);
    glDisable(GL_TEXTURE_2D);
}

// bRotated: text turned by 90 degrees about its anchor.
void Text(ZelTextureText& font, const char* pText, float fX, float fY, int nAlignment, const float afColor[4],
          bool bRotated = false)
{
    // The move comes before the turn, so the text rotates about its anchor and not about the
    // window's corner. Code that draws plain shapes after a text switches GL_TEXTURE_2D off first.
    glPushMatrix();
    glTranslatef(fX, fY, 0.0f);
    if (bRotated)
        glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    Color(afColor);
    font.SetAlignment(nAlignment);
    ZelTextureText::BeginDraw(true);
    font.DrawText(pText, 0.0f);
    glPopMatrix();
}
} // namespace

// Keeps references, so the model, the display and the pointer state must outlive the HUD.
CTreeWindowHud::CTreeWindowHud(CTreeModel& model, C3dDisplaySystem& display, TreeWindowPointerState& pointer)
    : m_model(model), m_display(display), m_pointer(pointer)
{
}

void CTreeWindowHud::LoadDisplayResources(const std::string& strDataFolder)
{
    // The file names are appended directly, so the folder must end with a separator.
    ZelLoadTexture(m_cStrengthIndicator, (strDataFolder + "StrengthIndicator.tga").c_str(), true);
    ZelLoadTexture(m_cStrengthIndicatorOutline, (strDataFolder + "StrengthIndicatorOutline.tga").c_str(), true);
    m_cHudFont.SetScale(12.0f);
}

// --- overlay ---------------------------------------------------------------------------------------

void CTreeWindowHud::DrawHud(const Frame& frame)
{
    // The overlay flag governs the statistics, the slider and the gauges; the hovered name, the
    // safe frame and the messages are drawn without it too.
    const float fW = static_cast<float>(frame.m_uiWidth);
    const float fH = static_cast<float>(frame.m_uiHeight);
    const bool bOverlay = frame.m_bOverlay;
    glViewport(0, 0, static_cast<GLsizei>(frame.m_uiWidth), static_cast<GLsizei>(frame.m_uiHeight));
    glDisable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel, with y growing upwards, so a distance from the top edge is written as
    // fH minus a value.
    gluOrtho2D(0.0, fW, 0.0, fH);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Saves the enables, polygon mode, line width, point size and colour that are changed from
    // here on. The viewport and the scissor test were set before this push and therefore stay as
    // set.
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    // With a wireframe view still in force, the quads of boxes and text would come out as
    // outlines.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (GLEW_VERSION_1_3)
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The pointer is null when the driver offers no such function, and then no program can be
    // active. The fixed-function drawing below needs program 0.
    if (glUseProgram != nullptr)
        glUseProgram(0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ZelTextureText::BeginDraw(true);

    if (bOverlay)
    {
        if (m_model.IsComputeFrozen())
            Text(m_cHudFont, "Computing disabled - press F11 to resume", fW - 5.0f, 5.0f, kRightBottom, kDisabled);
        else
        {
            // The compute time is already in milliseconds, while the frame time is in seconds and
            // is scaled: 0.016 prints as 16.00. snprintf cuts a longer line off at the buffer's
            // size.
            char acLine[160];
            std::snprintf(acLine, sizeof(acLine),
                          "[%d cpu(s), %d thread(s)], Last Compute %4.2f ms (draw to draw %4.2f ms)",
                          static_cast<int>(std::thread::hardware_concurrency()), omp_get_max_threads(),
                          static_cast<double>(m_model.GetCompute().GetComputeMilliseconds()),
                          static_cast<double>(m_model.GetSceneDrawing().GetFrameTime()) * 1000.0);
            Text(m_cHudFont, acLine, fW - 5.0f, 5.0f, kRightBottom, kText);
        }
        // Stands 17 pixels above the line at y 5, so both can be shown together.
        if (frame.m_bConservingMemory)
            Text(m_cHudFont, "Conserve graphics card memory: on", fW - 5.0f, 22.0f, kRightBottom, kNotice);
        DrawStatistics(frame);
        if (m_model.GetDrawState().GetRenderMode() == TreeWindowFrameRules::kRenderModeLightmapDensity)
            DrawLightmapPreview(frame);
    }

    const std::string strHover = m_display.GetNodeManipulator().GetHoveredPropertyName();
    if (!strHover.empty())
    {
        float fX = 0.0f;
        float fY = 0.0f;
        m_display.GetMouseState().GetPosition(fX, fY);
        // The label sits 10 pixels right of the pointer and 10 below it, as y grows upwards.
        fX += 10.0f;
        fY -= 10.0f;
        const float fWidth = m_cHudFont.GetTextWidth(strHover.c_str());
        const float afBox[4] = {0.0f, 0.0f, 0.0f, 0.5f};
        glDisable(GL_TEXTURE_2D);
        Color(afBox);
        // The box surrounds the text with a margin of 2. For a pointer at (100, 200), a text 80
        // wide and a font scale of 12, the text starts at (110, 190) and the box spans x 108 to
        // 192 and y 192 down to 176.
        Quad(fX - 2.0f, fY + 2.0f, fX + fWidth + 2.0f, fY - m_cHudFont.GetScale() - 2.0f, GL_QUADS);
        const float afWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        Text(m_cHudFont, strHover.c_str(), fX, fY, kLeftTop, afWhite);
    }

    // A slider or gauge column not drawn this frame is not hit either.
    m_pointer.m_fLodSliderLeft = m_pointer.m_fLodSliderRight = 0.0f;
    // DrawWindGauges sets this again once it has gauges to draw. In the same way the LOD column,
    // now of zero width, gets its right edge back in DrawLodSlider.
    m_pointer.m_bWindShown = false;
    const bool bLodShown = m_model.IsLodEnabled() && m_model.GetLodCount() > 1;
    if (bOverlay && bLodShown && m_model.GetLevelOfDetail().IsLodValid())
        DrawLodSlider();
    if (bOverlay && m_model.GetCompute().IsWindActive())
        DrawWindGauges(frame);

    if (frame.m_bSafeFrame)
    {
        const TreeWindowFrameRules::SafeFrame safe = TreeWindowFrameRules::SafeFrameFor(
            frame.m_fSafeFrameWidth, frame.m_fSafeFrameHeight, frame.m_uiWidth, frame.m_uiHeight);
        glDisable(GL_TEXTURE_2D);
        glLineWidth(2.0f);
        glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        // The frame always takes the full height of the view; only its left edge and width come
        // from the rule.
        Quad(safe.m_fX0, 0.0f, safe.m_fX0 + safe.m_fWidth, fH, GL_LINE_LOOP);
    }

    for (size_t k = 0; k < m_vHudMessages.size(); ++k)
    {
        // Counts from the end, so the newest message is lowest. Of three messages the last stands
        // at y 24, the middle one at 41 and the first at 58.
        const std::string& strMessage = m_vHudMessages[m_vHudMessages.size() - 1 - k];
        Text(m_cHudFont, strMessage.c_str(), fW * 0.5f, 24.0f + 17.0f * static_cast<float>(k), kCentreBottom,
             kWarning);
    }

    // Undone in the reverse order of the pushes, with the modelview matrix mode left current.
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// Chooses between the records of the whole tree and those of the selection, then lists them in two
// columns under a heading at the top left.
void CTreeWindowHud::DrawStatistics(const Frame& frame)
{
    const float fH = static_cast<float>(frame.m_uiHeight);
    TreeWindowStatistics::Selection selection;
    const SelectionCounts& counts = m_model.GetEditTools().GetSelectionCounts();
    selection.m_nGenerators = counts.m_nSelectedGenerators;
    selection.m_nNodes = counts.m_nSelectedNodes;
    selection.m_nForces = counts.m_nSelectedForces;
    // The model's own degradation record keeps its flag false for its gates:
    // the root generator's setting says whether degradation is on.
    const CStartNode* pRoot = m_model.GetRootNode();
    // Each step may yield null. Without a root, its generator or its display object, the root
    // counts as not selected, and without a root degradation counts as off.
    const CNodeGenerator* pRootGenerator = pRoot != nullptr ? pRoot->GetGenerator() : nullptr;
    const ZelDisplayObject* pRootObject = pRootGenerator != nullptr ? pRootGenerator->AsDisplayObject() : nullptr;
    selection.m_bOnlyRootGenerator = pRootObject != nullptr && pRootObject->IsSelected();
    const bool bDegradation = pRoot != nullptr && pRoot->ReadDegradationSettings().m_bEnabled;
    const bool bWholeTree = TreeWindowStatistics::ShowsWholeTree(selection);
    // The leading :: is needed because inside this class the plain name means the method, not the
    // type.
    const ::DrawStatistics& records = m_model.GetSceneDrawing().GetDrawStatistics();
    const TreeWindowStatistics statistics(
        bWholeTree ? records.m_tree : records.m_selection, bWholeTree, bDegradation,
        m_model.GetVisibility().IsIsolationActive(),
        m_model.GetCompute().GetBoneCount(m_model.GetLevelOfDetail().GetCurrentLod()),
        m_model.GetCompute().GetProxyObjectCount());
    // A highlighted heading starts at the left margin; a plain one is centred on x 90, the line
    // where labels and values meet.
    if (statistics.IsHeadingHighlighted())
        Text(m_cHudFont, statistics.GetHeading().c_str(), 5.0f, fH - 29.0f, kLeftTop, kHighlight);
    else
        Text(m_cHudFont, statistics.GetHeading().c_str(), 90.0f, fH - 29.0f, kCentreTop, kText);
    // The offset is taken before the first row is drawn. In a view 600 high the heading is at 571
    // and the rows follow at 556.6, 543.4 and so on.
    float fY = fH - 30.2f;
    for (const TreeWindowStatistics::Row& row : statistics.GetRows())
    {
        fY -= 13.2f;
        // The label ends at x 90 and the value starts there, and the leading space keeps them
        // apart. The columns line up whatever the text widths are.
        Text(m_cHudFont, row.m_strLabel.c_str(), 90.0f, fY, kRightTop, kText);
        Text(m_cHudFont, (" " + row.m_strValue).c_str(), 90.0f, fY, kLeftTop, kText);
    }
}

// Draws the unwrapped lightmap triangles as outlines on a dark square in the lower left corner,
// with those of selected owners in another colour.
void CTreeWindowHud::DrawLightmapPreview(const Frame& frame)
{
    const float fS = static_cast<float>(std::min(frame.m_uiWidth, frame.m_uiHeight));
    const float fM = 0.03f * fS;
    // The square runs from fM to fC on both axes and scales with the shorter side of the view.
    // With a side of 1000, fM is 30, and fC goes from 97 at a view value of 0 to 970 at 1.
    const float fC = (0.1f + 0.9f * frame.m_fLightmapView) * 0.97f * fS;
    char acLine[96];
    const TreeBakeTools& bake = m_model.GetBakeTools();
    std::snprintf(acLine, sizeof(acLine), "Display: %d, Requested: %d", bake.GetLightmapDisplayResolution(),
                  bake.GetLightmapTargetSize());
    Text(m_cHudFont, acLine, fC, fM - 5.0f, kRightTop, kText);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, 0.35f);
    Quad(fM, fM, fC, fC, GL_QUADS);
    const std::vector<float>& uvs = bake.GetUnwrappedCoordinates();
    const std::vector<LightmapTriangleOwner>& owners = bake.GetUnwrappedOwners();
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_TRIANGLES);
    // A triangle takes six floats, a u and v for each of three corners. The test on i + 5 leaves
    // out an incomplete triangle at the end and copes with an empty list.
    for (size_t i = 0; i + 5 < uvs.size(); i += 6)
    {
        const size_t t = i / 6;
        // Owners are matched by triangle number; a triangle beyond the end of the owner list is
        // drawn as not selected.
        const bool bSelected = t < owners.size() && IsLightmapOwnerSelected(owners[t]);
        Color(bSelected ? kOwnerSelected : kWhite);
        for (size_t v = 0; v < 3; ++v)
            glVertex2f(fM + (fC - fM) * uvs[i + 2 * v], fM + (fC - fM) * uvs[i + 2 * v + 1]);
    }
    glEnd();
    // Fill mode must return here, as the hovered name's box and the knobs are drawn afterwards in
    // the same frame.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// Draws the LOD column at the left edge and records where its handle can be hit. The level bands
// share the height evenly, and in distance mode a billboard zone is added beneath them.
void CTreeWindowHud::DrawLodSlider()
{
    const int nActiveLods = m_model.GetRootSettings().GetActiveLodCount();
    // DrawHud calls this only when GetLodCount() is above 1, so either choice gives at least 2 and
    // the divisions by nLevels - 1 below are never by zero.
    const int nLevels = nActiveLods > 1 ? nActiveLods : m_model.GetLodCount();
    const bool bDistanceMode = m_model.GetRootSettings().GetLodPreviewStyle() == 2;
    TreeWindowFrameRules::LodDistances distances;
    distances.m_fNear = m_model.GetRootSettings().GetLodNear();
    distances.m_fFar = m_model.GetRootSettings().GetLodFar();
    distances.m_fBillboardStart = m_model.GetRootSettings().GetBillboardStart();
    distances.m_fBillboardEnd = m_model.GetRootSettings().GetBillboardEnd();
    distances.m_fCurrent = m_model.GetLevelOfDetail().GetCameraDistance();
    const float fFraction = m_model.GetLevelOfDetail().GetLodFraction();
    const TreeWindowFrameRules::LodSliderGeometry slider = TreeWindowFrameRules::LodSliderFor(
        m_display.GetHorizontalSplitY(), fFraction, bDistanceMode, distances);
    TreeWindowPointerState& p = m_pointer;
    // Bottom and top are stored even when the slider turns out not to be shown. The right edge is
    // set after that test, so a hidden slider keeps its zero-width column and cannot be hit.
    p.m_fLodSliderBottom = slider.m_fBottom;
    p.m_fLodSliderTop = slider.m_fTop;
    if (!slider.m_bShown)
        return;
    p.m_fLodSliderHandle = slider.m_fHandle;
    p.m_fLodSliderRight = kLodColumnRight;
    const float fBottom = slider.m_fBottom;
    const float fTop = slider.m_fTop;
    if (bDistanceMode)
    {
        Text(m_cHudFont, "(LOD level set based on distance)", 32.0f, (fTop + 5.0f) * 0.5f, kCentreTop, kText, true);
        char acDistance[32];
        std::snprintf(acDistance, sizeof(acDistance), "%4.2f", static_cast<double>(distances.m_fCurrent));
        // The near distance belongs to the range and the billboard end does not: with 10 and 100,
        // a camera at 10 is highlighted and one at 100 is not.
        const bool bInRange =
            distances.m_fNear <= distances.m_fCurrent && distances.m_fCurrent < distances.m_fBillboardEnd;
        Text(m_cHudFont, acDistance, 5.0f, fTop + 5.0f, kLeftBottom, bInRange ? kInRange : kText);
    }
    Text(m_cHudFont, "Low", 20.0f, fBottom, kLeftTop, kText, true);
    Text(m_cHudFont, "High", 20.0f, fTop, kRightTop, kText, true);
    glDisable(GL_TEXTURE_2D);
    const float fT = m_model.GetLevelOfDetail().GetLodTransition();
    for (int k = 0; k + 1 < nLevels; ++k)
    {
        // The levels are spaced evenly from bottom to top. Three levels between 100 and 300 lie at
        // 100, 200 and 300.
        const float fYk = fBottom + static_cast<float>(k) / static_cast<float>(nLevels - 1) * (fTop - fBottom);
        const float fYn = fBottom + static_cast<float>(k + 1) / static_cast<float>(nLevels - 1) * (fTop - fBottom);
        // The band's right side starts higher the larger the transition is: at 0 it starts level
        // with fYk, at 1 it shrinks to fYn. For a band from 100 to 200 and a transition of 0.25 it
        // starts at 125, which gives the slanted lower edge.
        const float fStart = fYn + (1.0f - fT) * (fYk - fYn);
        Color(kSlider);
        glBegin(GL_POLYGON);
        glVertex2f(5.0f, fYn);
        glVertex2f(16.25f, fYn);
        glVertex2f(16.25f, fStart);
        glVertex2f(5.0f, fYk);
        glEnd();
        glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
        glBegin(GL_LINE_LOOP);
        glVertex2f(5.0f, fYn);
        glVertex2f(16.25f, fYn);
        glVertex2f(16.25f, fStart);
        glVertex2f(5.0f, fYk);
        glEnd();
        glPointSize(5.0f);
        glColor4f(1.0f, 1.0f, 1.0f, 0.2f);
        glBegin(GL_POINTS);
        glVertex2f(16.25f, fStart);
        glEnd();
    }
    Color(kText);
    for (int k = 0; k < nLevels; ++k)
    {
        const float fYk = fBottom + static_cast<float>(k) / static_cast<float>(nLevels - 1) * (fTop - fBottom);
        Line(5.0f, fYk, 20.0f, fYk);
    }
    if (bDistanceMode)
    {
        // The billboard zone below the billboard start.
        const float fYb = TreeWindowFrameRules::LodDistanceY(fTop, distances, distances.m_fBillboardStart);
        // The zone reaches from y 5 up to the billboard start and is filled as two triangles.
        Color(kSlider);
        glBegin(GL_TRIANGLES);
        glVertex2f(5.0f, 5.0f);
        glVertex2f(16.25f, 5.0f);
        glVertex2f(16.25f, fYb);
        glVertex2f(5.0f, 5.0f);
        glVertex2f(16.25f, fYb);
        glVertex2f(5.0f, fYb);
        glEnd();
        glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
        Quad(5.0f, 5.0f, 16.25f, fYb, GL_LINE_LOOP);
        Color(kText);
        Line(5.0f, 5.0f, 20.0f, 5.0f);
        Line(5.0f, fYb, 20.0f, fYb);
        Text(m_cHudFont, "BB", 15.0f, 5.0f + (fYb - 5.0f) * 0.5f, kCentreTop, kText, true);
        // The "BB" label may leave texturing on, and the lines below are untextured.
        glDisable(GL_TEXTURE_2D);
        Color(kText);
    }
    // The fraction counts downwards from "High": 0 is the top and 1 the bottom. Between 100 and
    // 300 a fraction of 0.25 lies at 250.
    const float fLevelY = fBottom + (fTop - fBottom) * (1.0f - m_model.GetLevelOfDetail().GetLodFraction());
    Line(5.0f, 5.0f, 5.0f, fTop);
    Line(5.0f, fLevelY, 22.0f, fLevelY);
    const bool bHovered = p.m_bLodSliderHover;
    const float afKnob[4] = {1.0f, 1.0f, 1.0f, 0.5f};
    // Hovering decides the fill in both modes. The outline follows the hover only outside distance
    // mode, where it otherwise stays white.
    const float* pKnob = bHovered ? kHovered : (bDistanceMode ? kDistance : afKnob);
    const float* pOutline = bDistanceMode ? kWhite : (bHovered ? kHovered : kText);
    Knob(m_cStrengthIndicator, m_cStrengthIndicatorOutline, 20.0f, p.m_fLodSliderHandle, pKnob, pOutline);
}

// Either owner being selected is enough, and a missing one counts as not selected.
bool CTreeWindowHud::IsLightmapOwnerSelected(const LightmapTriangleOwner& owner)
{
    return (owner.m_pObject != nullptr && owner.m_pObject->IsSelected()) ||
           (owner.m_pGenerator != nullptr && owner.m_pGenerator->IsSelected());
}

// Draws the wind column at the right edge: the gust variance band, the bars of the current
// strengths, a scale and three knobs. It also records the positions for the pointer.
void CTreeWindowHud::DrawWindGauges(const Frame& frame)
{
    CFan* pFan = m_model.GetFan();
    const float fW = static_cast<float>(frame.m_uiWidth);
    // Returning here leaves m_bWindShown false, as DrawHud set it, so the undrawn column is not
    // hit.
    if (pFan == nullptr || frame.m_uiHeight < 100)
        return;
    float fTarget = 0.0f;
    float fCurrent = 0.0f;
    float fGustShown = 0.0f;
    float fGustCurrent = 0.0f;
    m_model.GetCompute().GetWindState().GetStrengths(fTarget, fCurrent);
    m_model.GetCompute().GetWindState().GetGustStrengths(fGustShown, fGustCurrent);
    TreeWindowFrameRules::WindGaugeInputs inputs;
    inputs.m_fTopEdge = static_cast<float>(m_display.GetFrame().GetTopEdge());
    inputs.m_fSplitY = m_display.GetHorizontalSplitY();
    // The knob is placed by the target strength, while the bar below shows the current one, so the
    // two can stand apart while the wind is changing.
    inputs.m_fStrength = fTarget;
    inputs.m_fGustStrength = pFan->GetGustStrength();
    inputs.m_fGustVariance = pFan->GetGustStrengthVariance();
    inputs.m_fGustFrequency = pFan->GetGustFrequency();
    const TreeWindowFrameRules::WindGaugeGeometry gauges = TreeWindowFrameRules::WindGaugesFor(inputs);
    TreeWindowPointerRules::WindGauge& g = m_pointer.m_wind;
    g.m_fTop = gauges.m_fTop;
    g.m_fBottom = gauges.m_fBottom;
    g.m_fStrengthHandle = gauges.m_fWindHandle;
    g.m_fGustStrengthHandle = gauges.m_fGustHandle;
    if (!gauges.m_bShown)
        return;
    // Set only once the gauges are known to be shown; the handles stored above do not count
    // without it.
    m_pointer.m_bWindShown = true;
    m_pointer.m_fWindColumnLeft = fW - kWindColumnWidth;
    g.m_fGustVarianceLow = gauges.m_fVarianceLow;
    g.m_fGustVarianceHigh = gauges.m_fVarianceHigh;
    g.m_fGustFrequencyHandle = gauges.m_fFrequencyHandle;
    const float fBottom = gauges.m_fBottom;
    const float fTop = gauges.m_fTop;
    const float fL = fTop - fBottom;
    const bool bGusting = frame.m_bWindGusting;
    // The gust parts are green while gusting and dark grey otherwise.
    const float afG[4] = {0.2f, bGusting ? 0.8f : 0.2f, bGusting ? 0.6f : 0.2f, 0.75f};

    Text(m_cHudFont, "Min", fW - 34.0f, fBottom, kLeftBottom, kText, true);
    Text(m_cHudFont, "Max", fW - 34.0f, fTop, kRightBottom, kText, true);
    const TreeWindowPointerState& p = m_pointer;
    // One name at most is shown. Wind strength comes first, and the gust controls are named only
    // while gusting, in the order strength, frequency, variance.
    const char* pHoverName = p.m_bWindStrengthHover ? "Wind strength" : nullptr;
    if (bGusting && pHoverName == nullptr)
        pHoverName = p.m_bGustStrengthHover    ? "Gust strength"
                     : p.m_bGustFrequencyHover ? "Gust frequency"
                     : p.m_bGustVarianceHover  ? "Gust variance (double click = gust)"
                                               : nullptr;
    if (pHoverName != nullptr)
        Text(m_cHudFont, pHoverName, fW - 19.0f, fBottom, kLeftTop, kText, true);
    glDisable(GL_TEXTURE_2D);
    if (p.m_bGustVarianceHover && bGusting)
        glColor4f(1.0f, 1.0f, 0.0f, 0.1125f);
    else
        glColor4f(afG[0], afG[1], afG[2], 0.1125f);
    // A faint fill between the lowest and highest gust strength, with the outline drawn over it.
    Quad(fW - 34.0f, g.m_fGustVarianceLow, fW - 19.0f, g.m_fGustVarianceHigh, GL_QUADS);
    Color(kText);
    Quad(fW - 34.0f, g.m_fGustVarianceLow, fW - 19.0f, g.m_fGustVarianceHigh, GL_LINE_LOOP);
    // A strength is a fraction of the column's height. Between 100 and 300 a current strength of
    // 0.4 fills up to 180.
    const float fY1 = fBottom + fL * fCurrent;
    Color(kStrength);
    Quad(fW - 26.5f, fBottom, fW - 19.0f, fY1, GL_QUADS);
    Color(afG);
    // Continues from the top of the wind bar, but its end is measured from the column's bottom: a
    // gust strength of 0.6 in the same column ends at 220.
    Quad(fW - 26.5f, fY1, fW - 19.0f, fBottom + fL * fGustCurrent, GL_QUADS);
    Color(kText);
    // Five marks, at 0, a quarter, a half, three quarters and the full height.
    for (int i = 0; i <= 4; ++i)
    {
        const float fY = fBottom + fL * 0.25f * static_cast<float>(i);
        Line(fW - 19.0f, fY, fW - 30.25f, fY);
    }
    Line(fW - 19.0f, fBottom, fW - 19.0f, fTop);
    Line(fW - 19.0f, g.m_fStrengthHandle, fW - 36.0f, g.m_fStrengthHandle);
    // A brighter gust colour for a knob that has reached the top: while gusting, green 0.8 becomes
    // 1.0 and blue 0.6 becomes 0.75.
    const float afTopGust[4] = {0.25f, 1.25f * afG[1], 1.25f * afG[2], 1.0f};
    const float* pGust = p.m_bGustStrengthHover && bGusting
                             ? kHovered
                             : (g.m_fGustStrengthHandle >= fTop ? afTopGust : afG);
    // The knobs share one column, so later ones cover earlier ones where they meet: wind strength
    // lies over gust strength, and gust frequency over both.
    Knob(m_cStrengthIndicator, m_cStrengthIndicatorOutline, fW - 34.0f, g.m_fGustStrengthHandle, pGust, kText);
    Knob(m_cStrengthIndicator, m_cStrengthIndicatorOutline, fW - 34.0f, g.m_fStrengthHandle,
         p.m_bWindStrengthHover ? kHovered : kStrength, kText);
    Knob(m_cStrengthIndicator, m_cStrengthIndicatorOutline, fW - 34.0f, g.m_fGustFrequencyHandle,
         p.m_bGustFrequencyHover && bGusting ? kHovered : afG, kText);
}

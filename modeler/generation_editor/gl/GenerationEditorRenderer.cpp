/*
 * Draws the generation editor with fixed-function GL, back to front, since the depth test is off.
 * InitializeGL has to run first, with a context current, to load the pictures and the font. Draw
 * settles orientation, view and animated positions, then calls the drawing parts, which share
 * these values through a Frame. Positions are worked out in graph units and turned by ToView; an
 * offset added after ToView keeps its screen direction in both orientations. The parts after the
 * dark strip expect GL_TEXTURE_2D to be on, so code that draws plain lines turns it off and back
 * on.
 */
#include "generation_editor/gl/GenerationEditorRenderer.h"

#include "FormatWithThousands.h"
#include "ZelSysApp.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "generation_editor/GenerationEditorLayout.h"
#include "generation_editor/gl/EditorFontLoad.h"
#include "generation_editor/SectionIcons.h"
#include "gl/ZelGlTexture.h"
#include "model/TreeModel.h"
#include "node/CNode.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// A Picture value is the index into this table and into m_aPictures, so the order here has to
// follow the enum. A new picture needs its path at the matching place.
const char* const kPicturePaths[GenerationEditorRenderer::kPictureCount] = {
    "/../app_data/generation_ground.png",
    "/../app_data/generator_shadow.png",
    "/../app_data/generator_ring.png",
    "/../app_data/generator_link.png",
    "/../app_data/ForceIndicator.png",
    "/../app_data/NodeIndicator.png",
    "/../app_data/arrow.png",
    "/../app_data/generator_hand-drawn.png",
    "/../app_data/generator_target.png",
    "/../app_data/generator_not_hand_drawn_source.png",
    "/../app_data/generator_hidden.png",
    "/../app_data/generator_drop.png",
    "/../app_data/generator_group_top.png",
    "/../app_data/generator_group_top_selected.png",
    "/../app_data/generator_group_bottom.png",
    "/../app_data/generator_group_bottom_selected.png",
    "/../app_data/mesh_force_icon.png",
    "/../app_data/mesh_force_icon_hover.png",
    "/../app_data/force_icon.png",
    "/../app_data/force_icon_hover.png",
    "/../app_data/collision_object_icon.png",
    "/../app_data/collision_object_icon_hover.png",
    "/../app_data/generator_crosshair.png",
    "/../app_data/object_selected.png",
};

const ZelRgba kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const float kIconSize = 2.0f;
// Slightly larger than the icon, so that 0.1 of the shadow picture reaches past it on each side
// before the shift in DrawGeneratorIcon.
const float kShadowSize = 2.2f;
const float kSectionIconSize = 1.32f;
const float kLinkEndOffset = 0.5f;
const float kNameScale = 0.75f;
const float kNameWidth = 4.0f;

// Text alignment codes of the font.
const int kAlignLeftHanging = 0;
const int kAlignRightHanging = 2;
const int kAlignLeftCentred = 3;
const int kAlignLeftResting = 9;
const int kAlignCentredResting = 10;

EditorPoint Offset(const EditorPoint& point, float fRight, float fUp)
{
    return EditorPoint(point.x + fRight, point.y + fUp);
}

void SetColor(const ZelRgba& color)
{
    glColor4f(color.r, color.g, color.b, color.a);
}

bool AnyNodeSelected(const CGenerator& generator)
{
    // Null nodes are passed over, and the search stops at the first selected one.
    const std::vector<CNode*>& nodes = generator.GetNodes();
    return std::any_of(nodes.begin(), nodes.end(),
                       [](const CNode* pNode) { return pNode != nullptr && pNode->IsSelected(); });
}

// One section below the root: the objects it counts and how many are selected.
struct SectionState
{
    int nCount = 0;
    int nSelected = 0;
};
} // namespace

// The values one frame shares between its parts.
struct GenerationEditorRenderer::Frame
{
    // The frame refers to the layout and model without owning them, so it must not outlive the
    // Draw call that builds it.
    GenerationEditorLayout& layout;
    CTreeModel& model;
    bool bLandscape;
    // Graph units covered by one pixel. The link drawing divides by it to choose a point count and
    // so checks it for zero first.
    float fWorldPerPixel;
    ZelRect view;
    EditorPoint mouse; // graph units
    // Glide factor of this frame, used both for moving the positions and for fading the
    // generators.
    float fFactor;

    EditorPoint ToView(const EditorPoint& graph) const { return layout.ToView(graph); }
};

const char* GenerationEditorRenderer::GetPicturePath(Picture ePicture)
{
    // A value outside the enum gives an empty string rather than a read past the table.
    return ePicture >= 0 && ePicture < kPictureCount ? kPicturePaths[ePicture] : "";
}

GenerationEditorRenderer::GenerationEditorRenderer() = default;

GenerationEditorRenderer::~GenerationEditorRenderer() = default;

void GenerationEditorRenderer::InitializeGL(const std::string& strAppDirectory)
{
    // Load results are not kept. DrawPicture copes with a missing picture when it fails to bind.
    for (int i = 0; i < kPictureCount; ++i)
        ZelLoadTexture(m_aPictures[i], (strAppDirectory + kPicturePaths[i]).c_str(), true);
    // The result can be ignored because DrawText checks for the font each time and then leaves the
    // text out.
    LoadEditorFont(strAppDirectory);
    m_font.SetKeepTransform(false);
}

void GenerationEditorRenderer::DrawPicture(Picture ePicture, const EditorPoint& view, float fSize,
                                           const ZelRgba& color, float fAspect, float fAngle)
{
    // When the picture cannot be bound, whatever was bound before must go, or it would appear on
    // this quad. The quad then shows in the plain colour.
    if (!ZelBindTexture(m_aPictures[ePicture]))
        ZelUnbindAllTextures();
    else
    {
        // Clamping keeps the opposite edge of a picture from bleeding in along the border when it
        // is filtered.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    SetColor(color);
    // fSize is the width and fAspect the height as a share of it: size 2 with aspect 0.5 gives a
    // quad 2 wide and 1 high, centred on the given point.
    const float fHalfW = 0.5f * fSize;
    const float fHalfH = 0.5f * fSize * fAspect;
    // GL applies the transform given last first, so the quad turns about its own centre and is
    // then moved into place.
    glPushMatrix();
    glTranslatef(view.x, view.y, 0.0f);
    if (fAngle != 0.0f)
        glRotatef(fAngle, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-fHalfW, -fHalfH);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(fHalfW, -fHalfH);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(fHalfW, fHalfH);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-fHalfW, fHalfH);
    glEnd();
    glPopMatrix();
}

void GenerationEditorRenderer::DrawText(const EditorPoint& view, const char* pText, float fScale, int nAlignment,
                                        const ZelRgba& color, float fMaxWidth)
{
    // Without a font everything but the texts is drawn.
    if (!ZelTextureText::IsFontLoaded())
        return;
    ZelTextureText::BeginDraw(true);
    SetColor(color);
    m_font.SetScale(fScale);
    m_font.SetAlignment(nAlignment);
    // The text is placed through the matrix, and the pop puts back the transform that the next
    // picture or text starts from.
    glPushMatrix();
    glTranslatef(view.x, view.y, 0.0f);
    m_font.DrawText(pText, fMaxWidth);
    glPopMatrix();
}

void GenerationEditorRenderer::Draw(GenerationEditorLayout& layout, const Palette& palette, int nWidth, int nHeight)
{
    // The orientation is settled first because the zoom, the frame and each ToView call depend on
    // it, and a change of orientation can itself zoom the view.
    CTreeModel* pModel = layout.GetModel();
    // 1. Orientation and the section places.
    if (layout.IsAutoLandscape())
        layout.UpdateAutoLandscape(nWidth, nHeight);

    // The viewport follows the widget (resizes come before the context).
    glViewport(0, 0, nWidth, nHeight);
    // 2. Background and state.
    if (pModel != nullptr)
        glClearColor(0.5529412f, 0.61960787f, 0.6901961f, 1.0f);
    else
        glClearColor(palette.window.r, palette.window.g, palette.window.b, palette.window.a);
    // The clear has to come before alpha writes are masked off below, since it is what makes the
    // surface opaque.
    glClear(GL_COLOR_BUFFER_BIT);
    // The colour buffer group includes the blend function and the colour mask. The pop at the end
    // thus allows alpha writes again, which the clear of the next frame needs.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The widget is composed with its alpha: keep the cleared, opaque alpha
    // under translucent marks and texts.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

    // 3.-4. The view.
    ZelGrid& grid = layout.GetGrid();
    if (layout.IsZoomAllPending())
    {
        // The request is used up here, so the zoom runs once and the user's own view is kept on
        // later frames.
        layout.SetZoomAllPending(false);
        layout.ZoomAll();
    }
    if (pModel == nullptr)
    {
        // One view unit is about one pixel.
        const float fW = static_cast<float>(nWidth);
        const float fH = static_cast<float>(nHeight);
        // The box is 1.1 times the widget in each direction: 800 by 600 pixels give -440 to 440
        // and -330 to 330. A widget without area is skipped, as it would give an empty box.
        if (fW > 0.0f && fH > 0.0f)
            grid.ZoomToBox(ZelRect(-0.55f * fW, -0.55f * fH, 0.55f * fW, 0.55f * fH));
    }

    // 5. The projection of the view (its grid is invisible).
    const ZelRect& view = grid.GetView();
    // With the view's edges as projection and an identity modelview, the vertices below are given
    // directly in view units, y upwards.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(view.left, view.right, view.bottom, view.top, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    if (pModel == nullptr)
        DrawNoModel(palette);
    else
    {
        // Mouse and animation factor are read once, after the view is final, so that all parts of
        // the frame agree on them.
        Frame frame{layout,
                    *pModel,
                    layout.IsLandscape(),
                    grid.GetWorldPerPixel(),
                    view,
                    layout.GetMouseGraph(),
                    layout.GetAnimationFactor()};
        // Current positions for this frame: links and icons read them.
        for (CGenerator* pGenerator : pModel->GetGenerators())
        {
            if (pGenerator != nullptr)
                pGenerator->GetEditorState().AnimateEditorPosition(frame.fFactor);
        }
        // The strip is plain colour and is drawn before texturing is switched on. The parts after
        // it find texturing enabled.
        DrawDarkerStrip(frame);
        glEnable(GL_TEXTURE_2D);
        // The ground picture is 10 wide and 2.5 high. It is placed in view units, so it lies below
        // the origin in landscape too.
        DrawPicture(kGround, EditorPoint(0.0f, -0.75f), 10.0f, ZelRgba(1.0f, 1.0f, 1.0f, 0.35f), 0.25f);
        DrawLinks(frame);
        DrawGenerators(frame);
        DrawSections(frame);
        DrawOverlays(frame);
    }

    // 8. The drag box.
    if (grid.GetDragMode() != ZelGrid::DRAG_NONE)
        grid.DrawDragOverlay(false);
    // Texture bindings are not among the pushed attribute groups, so the pop would not undo them.
    ZelUnbindAllTextures();
    glPopAttrib();
}

void GenerationEditorRenderer::DrawNoModel(const Palette& palette)
{
    glEnable(GL_TEXTURE_2D);
    // One unit is about a pixel here and y grows upwards, so the second half of the sentence sits
    // at 0 and the first half 25 higher.
    DrawText(EditorPoint(0.0f, 0.0f), "to view its generators.", 20.0f, kAlignCentredResting, palette.noModelText);
    DrawText(EditorPoint(0.0f, 25.0f), "Please load or create a tree", 20.0f, kAlignCentredResting,
             palette.noModelText);
}

void GenerationEditorRenderer::DrawDarkerStrip(const Frame& frame)
{
    // The space beyond the root's side of the graph.
    const ZelRect& v = frame.view;
    // The strip ends at the origin or at the view's edge, whichever comes first: a portrait view
    // from -5 to 10 is filled from -5 to 0, one from -5 to -2 completely. In landscape the levels
    // run to the right, so the strip is on the left.
    glColor4f(0.43137255f, 0.49019608f, 0.5647059f, 1.0f);
    if (!frame.bLandscape && v.bottom < 0.0f)
        glRectf(v.left, v.bottom, v.right, std::min(0.0f, v.top));
    else if (frame.bLandscape && v.left < 0.0f)
        glRectf(v.left, v.bottom, std::min(0.0f, v.right), v.top);
}

void GenerationEditorRenderer::DrawCurve(const Frame& frame, const EditorPoint& from, const EditorPoint& to,
                                         int nCount, float fSkip)
{
    // An S from the parent to the child: across the level axis along a
    // sigmoid, along it evenly.
    const float fStartX = from.x + kLinkEndOffset;
    // The curve starts 0.5 beyond the parent's centre in x and ends 0.5 before the child's, which
    // gives the S its sideways reach even between generators at the same x.
    const float fEndX = to.x - kLinkEndOffset;
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < nCount; ++i)
    {
        // nCount must be at least 2, or this divides by zero. Both callers start from 2 or more.
        const float fT = static_cast<float>(i) / static_cast<float>(nCount - 1);
        // The exponent runs from -6 to 6, so fS goes from about 0.0025 over exactly 0.5 at the
        // middle to about 0.9975. The curve thus comes very close to its end points without quite
        // touching them.
        const float fS = 1.0f / (1.0f + std::exp(-(12.0f * fT - 6.0f)));
        const EditorPoint graph(fStartX + fS * (fEndX - fStartX), from.y + fT * (to.y - from.y));
        // The distances are taken from the generators' centres, not from the shifted curve ends. A
        // skip of 0 turns the gaps off.
        if (fSkip > 0.0f && (std::hypot(graph.x - from.x, graph.y - from.y) < fSkip ||
                             std::hypot(graph.x - to.x, graph.y - to.y) < fSkip))
        {
            // Ending the strip keeps GL from joining the points on either side of the gap. A strip
            // with fewer than two points draws nothing, so repeated restarts do no harm.
            glEnd();
            glBegin(GL_LINE_STRIP);
            continue;
        }
        const EditorPoint point = frame.ToView(graph);
        glVertex2f(point.x, point.y);
    }
    glEnd();
}

void GenerationEditorRenderer::DrawLinks(const Frame& frame)
{
    const GenerationEditorLayout& layout = frame.layout;
    for (CLink* pLink : frame.model.GetLinks())
    {
        CGenerator* pParent = pLink != nullptr ? pLink->GetSource() : nullptr;
        CGenerator* pChild = pLink != nullptr ? pLink->GetTarget() : nullptr;
        // Links that touch a dragged generator are left out here. DrawOverlays draws those whose
        // child is dragged, following the mouse.
        if (pParent == nullptr || pChild == nullptr || layout.IsDragged(pParent) || layout.IsDragged(pChild) ||
            pChild->GetEditorState().GetFadePolicy() == 2)
            continue;
        const EditorPoint p = pParent->GetEditorState().GetEditorPosition();
        const EditorPoint c = pChild->GetEditorState().GetEditorPosition();
        const float fLength = std::hypot(c.x - p.x, c.y - p.y);
        int nCount = 20;
        // One point for about ten pixels, and never fewer than 20: length 8 at 1/64 unit per pixel
        // is 512 pixels and gives 2 + 51 = 53 points. The limit of a million is applied before the
        // cast, because converting a float beyond the int range is undefined.
        if (frame.fWorldPerPixel > 0.0f)
            nCount = std::max(20, 2 + static_cast<int>(std::min(1.0e6f, 0.1f * fLength / frame.fWorldPerPixel)));
        const ZelRgba color = pLink->IsSelected() ? ZelRgba(1.0f, 1.0f, 0.0f, 1.0f) : ZelRgba(0.9f, 0.93f, 0.9f, 1.0f);

        glDisable(GL_TEXTURE_2D);
        glLineWidth(1.5f);
        // A faint black copy, shifted by 0.05 in graph x, goes first so that the link itself
        // covers it.
        glColor4f(0.0f, 0.0f, 0.0f, 0.1f);
        DrawCurve(frame, Offset(p, 0.05f, 0.0f), Offset(c, 0.05f, 0.0f), nCount, 0.0f);
        SetColor(color);
        DrawCurve(frame, p, c, nCount, 0.0f);
        glEnable(GL_TEXTURE_2D);

        // The two end offsets cancel out at the middle of the curve, so this plain midpoint lies
        // exactly on the drawn link.
        const EditorPoint mid(0.5f * (p.x + c.x), 0.5f * (p.y + c.y));
        DrawPicture(kLink, frame.ToView(mid), 0.4f, color);
        // The landscape place is the turned midpoint moved 0.3 down, the portrait one the midpoint
        // moved 0.24 to the right. Both are already view units and must not pass through ToView
        // again.
        const EditorPoint label =
            frame.bLandscape ? EditorPoint(mid.y, -mid.x - 0.3f) : EditorPoint(mid.x + 0.24f, mid.y);
        DrawText(label, pChild->GetNodeList().GetNodeCountText().c_str(), 0.45f, kAlignLeftCentred, color);
    }
}

void GenerationEditorRenderer::DrawGeneratorIcon(const Frame& frame, CGenerator* pGenerator,
                                                 const EditorPoint& position, float fAlpha)
{
    // The shift is made in graph units before the turn, so the shadow falls 0.15 below the icon in
    // portrait and 0.15 to its left in landscape.
    DrawPicture(kShadow, frame.ToView(Offset(position, 0.0f, -0.15f)), kShadowSize,
                ZelRgba(1.0f, 1.0f, 1.0f, 0.5f * fAlpha));
    // The generator binds its template's icon itself; a template without an
    // icon leaves nothing bound, so the square shows in the icon colour.
    ZelUnbindAllTextures();
    pGenerator->BindIcon();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const EditorPoint at = frame.ToView(position);
    // Halving red gives a selected generator a cyan tint, while fAlpha carries the fade or the
    // drag translucency.
    glColor4f(pGenerator->IsSelected() ? 0.5f : 1.0f, 1.0f, 1.0f, fAlpha);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(at.x - 0.5f * kIconSize, at.y - 0.5f * kIconSize);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(at.x + 0.5f * kIconSize, at.y - 0.5f * kIconSize);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(at.x + 0.5f * kIconSize, at.y + 0.5f * kIconSize);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(at.x - 0.5f * kIconSize, at.y + 0.5f * kIconSize);
    glEnd();
}

void GenerationEditorRenderer::DrawGeneratorName(const Frame& frame, CGenerator* pGenerator,
                                                 const EditorPoint& position, const ZelRgba& color)
{
    // The usual width limit of 4 equals the layout's spacing between neighbours. A selected or
    // hovered generator passes 0 instead.
    const bool bWhole = pGenerator->IsSelected() || pGenerator == frame.layout.GetHoveredGenerator();
    DrawText(Offset(frame.ToView(position), 0.0f, 0.9f), pGenerator->GetName(), kNameScale, kAlignCentredResting,
             color, bWhole ? 0.0f : kNameWidth);
}

void GenerationEditorRenderer::DrawGenerators(const Frame& frame)
{
    const GenerationEditorLayout& layout = frame.layout;
    const std::vector<CGenerator*>& generators = frame.model.GetGenerators();
    std::vector<CGenerator*> descendants;
    // Icons and their marks come in a first pass and names in a second, so that no icon covers the
    // name of a generator drawn before it.
    for (CGenerator* pGenerator : generators)
    {
        if (pGenerator == nullptr || layout.IsDragged(pGenerator))
            continue;
        const EditorPoint p = pGenerator->GetEditorState().GetEditorPosition();
        const float a = pGenerator->GetEditorState().GetFadeFactor(frame.fFactor);
        const EditorPoint at = frame.ToView(p);
        const ZelRgba faded(1.0f, 1.0f, 1.0f, a);
        DrawGeneratorIcon(frame, pGenerator, p, a);
        if (pGenerator->IsHidden())
            DrawPicture(kHidden, at, kIconSize, ZelRgba(pGenerator->IsSelected() ? 0.5f : 1.0f, 1.0f, 1.0f, a));
        if (pGenerator->GetEditorState().IsCollapsed())
        {
            // The list is reused from one collapsed generator to the next and has to be emptied,
            // or earlier descendants would count towards this selection test.
            descendants.clear();
            frame.model.GetDescendantGenerators(pGenerator, descendants);
            const bool bSelected = std::any_of(descendants.begin(), descendants.end(),
                                               [](const CGenerator* pD) { return pD != nullptr && pD->IsSelected(); });
            const EditorPoint below = Offset(at, 0.0f, -1.0f);
            // The group pictures change when any descendant is selected, so a selection inside a
            // collapsed subtree can still be noticed.
            DrawPicture(bSelected ? kGroupTopSelected : kGroupTop, below, 2.0f, faded, 0.5f);
            DrawPicture(bSelected ? kGroupBottomSelected : kGroupBottom, below, 2.0f, faded, 0.5f);
        }
        if (pGenerator->IsHandDrawn())
        {
            // The marks are shifted after the turn to the view, so each keeps its corner of the
            // icon on screen in both orientations.
            DrawPicture(kHandDrawn, Offset(at, 0.5f, -0.5f), 2.0f, faded);
            if (pGenerator->GetLinkRoles().IsHandDrawnTarget())
                DrawPicture(kTarget, Offset(at, 0.5f, -0.5f), 2.0f, faded);
        }
        // This mark shows the absence of a role: a generator that is a hand-drawn source has none.
        if (!pGenerator->GetLinkRoles().IsHandDrawnSource())
            DrawPicture(kNotASource, Offset(at, -0.75f, -0.5f), 1.0f, faded);
        if (pGenerator->GetForceGroups().IsAffectedBySelectedForce())
            DrawPicture(kForceIndicator, Offset(at, -1.0f, 0.5f), 1.0f, faded);
        if (AnyNodeSelected(*pGenerator))
            DrawPicture(kNodeIndicator, Offset(at, 1.0f, 0.5f), 1.0f, faded);
    }
    for (CGenerator* pGenerator : generators)
    {
        if (pGenerator == nullptr || layout.IsDragged(pGenerator))
            continue;
        const float a = pGenerator->GetEditorState().GetFadeFactor(frame.fFactor);
        // Selected names are light cyan to go with the icon's tint, others nearly black, and both
        // fade with their generator.
        const ZelRgba color = pGenerator->IsSelected() ? ZelRgba(0.75f, 1.0f, 1.0f, a) : ZelRgba(0.1f, 0.1f, 0.1f, a);
        DrawGeneratorName(frame, pGenerator, pGenerator->GetEditorState().GetEditorPosition(), color);
    }
}

void GenerationEditorRenderer::DrawSections(const Frame& frame)
{
    SectionState forces;
    SectionState meshForces;
    SectionState collisions;
    for (const CForceObject* pForce : frame.model.GetForces())
    {
        // Mesh forces have an icon of their own, so each force counts in exactly one of the two
        // sections.
        SectionState& section = pForce->GetForceType() == CForceObject::kMeshForce ? meshForces : forces;
        ++section.nCount;
        if (pForce->IsSelected())
            ++section.nSelected;
    }
    for (const CCollisionObject* pObject : frame.model.GetCollisionObjects())
    {
        ++collisions.nCount;
        if (pObject->IsSelected())
            ++collisions.nSelected;
    }
    struct Section
    {
        EditorPoint position;
        Picture eIcon;
        Picture eHover;
        const char* pLabel;
        SectionState state;
    };
    // Each row ties a section's place to its pictures and counters. Both loops below read it, so
    // drawing and hovering use the same position.
    const Section sections[] = {
        {SectionIconPosition(kSectionForces), kForceIcon, kForceIconHover, "Forces", forces},
        {SectionIconPosition(kSectionMeshForces), kMeshForceIcon, kMeshForceIconHover, "Mesh Forces", meshForces},
        {SectionIconPosition(kSectionCollision), kCollisionIcon, kCollisionIconHover, "Collision", collisions},
    };
    for (const Section& section : sections)
    {
        const EditorPoint at = frame.ToView(section.position);
        // A selected object lights up its section as hovering does, with the selection picture
        // beneath. An empty section is dimmed to 0.35 instead of being left out.
        if (section.state.nSelected > 0)
        {
            DrawPicture(kObjectSelected, at, kSectionIconSize, kWhite);
            DrawPicture(section.eHover, at, kSectionIconSize, kWhite);
        }
        else
            DrawPicture(section.eIcon, at, kSectionIconSize,
                        ZelRgba(1.0f, 1.0f, 1.0f, section.state.nCount > 0 ? 1.0f : 0.35f));
        // 0.66 is half the icon size, so the label rests on the icon's upper edge.
        DrawText(Offset(at, 0.0f, 0.66f), section.pLabel, 0.375f, kAlignCentredResting,
                 ZelRgba(0.1f, 0.1f, 0.1f, 1.0f));
        DrawText(Offset(at, 0.462f, 0.462f), FormatWithThousands(section.state.nCount).c_str(), 0.28125f,
                 kAlignLeftCentred, ZelRgba(1.0f, 1.0f, 1.0f, 0.8f));
    }
    // 3. of the overlays: a section under the mouse shows its hover picture.
    for (const Section& section : sections)
    {
        // The reach of 0.66 is the circle that just fits into the 1.32 wide icon; its corners do
        // not react. Turning the graph keeps distances, so the test in graph units holds for both
        // orientations.
        if (std::hypot(frame.mouse.x - section.position.x, frame.mouse.y - section.position.y) < kSectionIconReach)
            DrawPicture(section.eHover, frame.ToView(section.position), kSectionIconSize, kWhite);
    }
}

void GenerationEditorRenderer::DrawOverlays(const Frame& frame)
{
    const GenerationEditorLayout& layout = frame.layout;
    // 1. The start hint.
    if (frame.model.GetGenerators().size() == 1)
    {
        // The hint is meant for a tree that has nothing but its first generator, and it disappears
        // with the second.
        const ZelRgba hint(0.9f, 0.9f, 0.9f, 1.0f);
        const ZelRgba line(0.815686f, 0.831373f, 0.85098f, 1.0f);
        const int nAlignment = frame.bLandscape ? kAlignLeftResting : kAlignCentredResting;
        // Text and line are given in view units, to the right of the generator in landscape and
        // above it in portrait.
        const EditorPoint text = frame.bLandscape ? EditorPoint(3.0f, 0.0f) : EditorPoint(0.0f, 4.0f);
        DrawText(text, "Add to this generator", 0.5625f, nAlignment, hint);
        DrawText(Offset(text, 0.0f, -0.5625f), "to begin modeling", 0.5625f, nAlignment, hint);
        glDisable(GL_TEXTURE_2D);
        SetColor(line);
        glBegin(GL_LINES);
        if (frame.bLandscape)
        {
            glVertex2f(3.0f, 0.0f);
            glVertex2f(1.5f, 0.0f);
        }
        else
        {
            glVertex2f(0.0f, 3.4375f);
            glVertex2f(0.0f, 2.5f);
        }
        glEnd();
        glEnable(GL_TEXTURE_2D);
        // The arrow's place goes through ToView: graph (0, 1.5) becomes view (1.5, 0), the end of
        // the landscape line. The picture is turned clockwise by a quarter to match.
        if (frame.bLandscape)
            DrawPicture(kArrow, frame.ToView(EditorPoint(0.0f, 1.5f)), 0.5f, line, 1.0f, -90.0f);
        else
            DrawPicture(kArrow, frame.ToView(EditorPoint(0.0f, 2.5f)), 0.5f, line);
    }
    // 2. The hovered generator.
    CGenerator* pHovered = layout.GetHoveredGenerator();
    // The mark appears only together with the hand cursor. It is a ring while nothing is dragged
    // and a crosshair during a drag.
    if (pHovered != nullptr && layout.IsHandCursorShown())
        DrawPicture(layout.GetDragged().empty() ? kRing : kCrosshair,
                    frame.ToView(pHovered->GetEditorState().GetEditorPosition()), kIconSize,
                    ZelRgba(0.75f, 1.0f, 1.0f, 1.0f));
    // 4. Links into the dragged generators.
    if (layout.HasDragMoved() && !layout.GetDragged().empty())
    {
        // These links wait until the drag has really moved, so a simple press does not show them.
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 0.2f);
        for (CLink* pLink : frame.model.GetLinks())
        {
            CGenerator* pParent = pLink != nullptr ? pLink->GetSource() : nullptr;
            CGenerator* pChild = pLink != nullptr ? pLink->GetTarget() : nullptr;
            // The child has to be dragged, but the parent may stay behind or move along; the
            // helper below finds the right place for either.
            if (pParent == nullptr || pChild == nullptr || !layout.IsDragged(pChild))
                continue;
            // A dragged generator is at the mouse plus its stored offset, any other at its
            // animated position.
            auto end = [&](CGenerator* pGenerator) {
                const auto it = layout.GetDragged().find(pGenerator);
                if (it == layout.GetDragged().end())
                    return pGenerator->GetEditorState().GetEditorPosition();
                return EditorPoint(frame.mouse.x + it->second.x, frame.mouse.y + it->second.y);
            };
            const EditorPoint p = end(pParent);
            const EditorPoint c = end(pChild);
            const float fLength = std::hypot(c.x - p.x, c.y - p.y);
            // About 2.1 points per pixel, much denser than resting links, so the breaks near the
            // icons fall close to the wanted distance: 512 pixels give 2 + 1075 = 1077 points.
            // Without a pixel size the two end points remain.
            const int nCount = 2 + (frame.fWorldPerPixel > 0.0f
                                        ? static_cast<int>(std::min(1.0e6f, 2.1f * fLength / frame.fWorldPerPixel))
                                        : 0);
            // The skip of 0.85 keeps the line clear of both icons, of which the dragged ones are
            // translucent and would let it show through.
            DrawCurve(frame, p, c, nCount, 0.85f);
        }
        glEnable(GL_TEXTURE_2D);
    }
    // 5. The total node count.
    int64_t nTotal = 0;
    for (const CGenerator* pGenerator : frame.model.GetGenerators())
    {
        if (pGenerator != nullptr)
            nTotal += pGenerator->GetNodeList().GetNodeCount();
    }
    // The sum is kept in 64 bits and capped before the cast: two generators of 1.5 billion nodes
    // each show 2147483647 rather than a wrapped negative number.
    const std::string strTotal =
        "Total: " + FormatWithThousands(static_cast<int32_t>(std::min<int64_t>(nTotal, INT32_MAX)));
    // The total stands just below the origin in landscape and just left of it in portrait, in view
    // units.
    if (frame.bLandscape)
        DrawText(EditorPoint(0.0f, -1.0f), strTotal.c_str(), 0.28125f, kAlignLeftHanging,
                 ZelRgba(1.0f, 1.0f, 1.0f, 0.8f));
    else
        DrawText(EditorPoint(-1.0f, 0.0f), strTotal.c_str(), 0.28125f, kAlignRightHanging,
                 ZelRgba(1.0f, 1.0f, 1.0f, 0.8f));
    // 6. What moves with the mouse.
    DrawDragged(frame);
}

void GenerationEditorRenderer::DrawDragged(const Frame& frame)
{
    const GenerationEditorLayout& layout = frame.layout;
    if (layout.GetDragged().empty())
        return;
    // Slots come first, so the dragged icons are drawn over the drop mark.
    for (const DropSlot& slot : layout.GetDropSlots())
    {
        const EditorPoint m = frame.mouse;
        // The bounds are exclusive and in graph units like the mouse, so a mouse exactly on the
        // border between two slots marks neither.
        if (!(m.x > slot.fMinX && m.x < slot.fMaxX && m.y > slot.fMinY && m.y < slot.fMaxY))
            continue;
        const float fMiddleY = 0.5f * (slot.fMinY + slot.fMaxY);
        // The middle of the slot is right between two generators. A slot at either end of a row is
        // marked 1.5 from its inner edge instead: one after the last from 6 to 106 gives 7.5, not
        // 56.
        float fX = 0.5f * (slot.fMinX + slot.fMaxX);
        if (slot.nKind == DropSlot::kAfterLast)
            fX = slot.fMinX + 1.5f;
        else if (slot.nKind == DropSlot::kBeforeFirst)
            fX = slot.fMaxX - 1.5f;
        DrawPicture(kDrop, frame.ToView(EditorPoint(fX, fMiddleY)), kIconSize, kWhite);
    }
    // Adding the stored offsets to the mouse keeps the dragged generators in the arrangement they
    // were picked up in.
    for (const auto& entry : layout.GetDragged())
        DrawGeneratorIcon(frame, entry.first,
                          EditorPoint(frame.mouse.x + entry.second.x, frame.mouse.y + entry.second.y), 0.2f);
    // A loop of its own puts the names above all dragged icons, as in DrawGenerators.
    for (const auto& entry : layout.GetDragged())
        DrawGeneratorName(frame, entry.first,
                          EditorPoint(frame.mouse.x + entry.second.x, frame.mouse.y + entry.second.y),
                          ZelRgba(0.1f, 0.1f, 0.1f, 0.4f));
}

// A force's drawing worked out without GL: whether it shows at all, its
// models, colours, attenuation helpers and mesh; the GL work is done by the
// installed ForceRenderer from the ForceDrawing filled here.

#include "forces/CForceObject.h"

#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "assets/CAssets.h"
#include "forces/ForceDrawing.h"
#include "forces/ForceRenderer.h"
#include "node/ForceModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Values compared with the tree model's GetRenderMode(). A force with no tree model falls back to
// 0 and is therefore treated as being in wireframe mode.
const int kWireframeMode = 0;
const int kGeometryNormalMapMode = 1;
const int kOverdrawMode = 6;
const int kNormalMapMode = 7;
const float kIndicatorHalfSize = 18.0f;
const float kModelScalePerViewScale = 0.015f;
const uint32_t kVertexVectorsFlag = 0x100u;

// Both tables are indexed by the force kind, and their getters accept 0 to kSeasonLight. A new
// kind needs an entry at the same place in each, or the getters would read the wrong name or run
// past the end.
const char* const kModelFiles[] = {"DirectionForce", "MagnetForce", "GnarlForce",      "TwistForce", "CurlForce",
                                   "PlanarForce",    "",            "ReturnForce", "SeasonLightForce"};
const char* const kIndicatorFiles[] = {"DirectionForceIndicator", "MagnetForceIndicator", "GnarlForceIndicator",
                                       "TwistForceIndicator",     "CurlForceIndicator",   "PlanarForceIndicator",
                                       "MagnetForceIndicator",    "MagnetForceIndicator", "MagnetForceIndicator"};

// Holding the pointer in a function's static means it is set to null on first use, so a reader can
// be installed while other globals are still being constructed. The reference lets SetViewReader
// write to it.
ForceDrawViewReader& ViewReader()
{
    static ForceDrawViewReader s_pReader = nullptr;
    return s_pReader;
}

// Packed colour (red in the lowest byte) to float RGBA.
ZelRgba Unpack(uint32_t uiColor)
{
    // For example, 0x80FF0000 gives blue 1, red and green 0, and alpha 128/255, about 0.5.
    return ZelRgba((uiColor & 0xFFu) / 255.0f, ((uiColor >> 8) & 0xFFu) / 255.0f, ((uiColor >> 16) & 0xFFu) / 255.0f,
                   ((uiColor >> 24) & 0xFFu) / 255.0f);
}

// Alpha is scaled along with the colour and nothing is clamped, so results above 1 are possible.
ZelRgba Times(const ZelRgba& color, float fFactor)
{
    return ZelRgba(color.r * fFactor, color.g * fFactor, color.b * fFactor, color.a * fFactor);
}
} // namespace

// Gives a circle 20 segments per unit of radius, held between 24 and 400: radius 1 gives 24,
// radius 5 gives 100, and radius 20 or more gives 400. The limits are tested before the cast
// because converting a float too large for an int is undefined.
int AttenuationCircleSegments(float fRadius)
{
    const float fCount = 20.0f * fRadius;
    if (!(fCount >= 24.0f))
        return 24; // also for NaN
    if (fCount >= 400.0f)
        return 400;
    return static_cast<int>(fCount);
}

const char* CForceObject::GetModelFile(int nKind)
{
    return (nKind >= 0 && nKind <= kSeasonLight) ? kModelFiles[nKind] : "";
}

const char* CForceObject::GetIndicatorFile(int nKind)
{
    return (nKind >= 0 && nKind <= kSeasonLight) ? kIndicatorFiles[nKind] : "";
}

void CForceObject::SetViewReader(ForceDrawViewReader pReader)
{
    ViewReader() = pReader;
}

// Reads the view through the installed reader and passes it to DrawInView. Without a reader or a
// context, the view's default values are used.
void CForceObject::Draw(int nDetail, bool bCulled, RenderContext* pContext)
{
    (void)nDetail;
    (void)bCulled;
    ForceDrawView view;
    ForceDrawViewReader pReader = ViewReader();
    // A reader that fails may have filled in part of the view, so it is put back to its defaults.
    if (pReader != nullptr && pContext != nullptr && !pReader(pContext, view))
        view = ForceDrawView();
    view.bCurrentObject = view.bCurrentObject || (view.pCurrentObject != nullptr && view.pCurrentObject == this);
    DrawInView(view);
}

// Each test can only refuse, so a force is drawn when none of them does. DrawInView asks this
// first, so a force that is not shown has neither its properties updated nor its skin rebuilt
// there.
bool CForceObject::IsDrawnInView(const ForceDrawView& view) const
{
    const bool bMesh = GetForceType() == kMesh;
    const int nRenderMode = m_pTreeModel != nullptr ? m_pTreeModel->GetRenderMode() : 0;
    HostServices& host = GetHostServices();
    if (view.bPicking && !bMesh)
        return false;
    if (host.HideGuides() && !IsIncludedInModel(false))
        return false; // a screenshot shows only meshes that are part of the model
    if (view.bHideHelpers || IsHidden())
        return false;
    // The match is exact and case-sensitive: only a force named "ground" is hidden with the
    // ground.
    if (view.bHideGround && std::strcmp(GetName(), "ground") == 0)
        return false;
    if (nRenderMode == kOverdrawMode && !IsIncludedInModel(false))
        return false;
    if ((nRenderMode == kGeometryNormalMapMode || nRenderMode == kNormalMapMode) && !bMesh)
        return false;
    return true;
}

// Brings the force up to date and then draws it. The order matters: properties are updated before
// anything is rebuilt from them, and lists and meshes are ready before the drawing is filled in.
void CForceObject::DrawInView(const ForceDrawView& view)
{
    if (!IsDrawnInView(view))
        return;
    if (NeedsUpdate())
        UpdateProperties();
    // This comes before the renderer is fetched, so the collision skin is rebuilt even when there
    // is nothing to draw with.
    if (m_rebuild.m_bRebuildCollisionSkin && GetForceType() == kMesh)
        RebuildCollisionSkin();
    ForceRenderer* pRenderer = ForceRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;

    const bool bMesh = GetForceType() == kMesh;
    // A force never drawn before has no lists yet: it loads them as after a
    // change of kind.
    if (m_rebuild.m_bReloadIndicators || m_drawn.m_uiIndicatorList == 0)
    {
        // The old lists are given back before their ids are overwritten below; afterwards nothing
        // would refer to them.
        pRenderer->FreeList(m_drawn.m_uiModelList);
        pRenderer->FreeList(m_drawn.m_uiIndicatorList);
        HostServices& host = GetHostServices();
        const std::string strFolder =
            host.GetAppDirectory() + "/../app_data/Force Models/";
        // A mesh force draws its own LOD pieces, so it loads no model file, only an indicator.
        if (bMesh)
            RebuildLodMeshes();
        else
            m_drawn.m_uiModelList = pRenderer->LoadModel(strFolder + GetModelFile(GetForceType()) + ".vqm");
        // If this id is still 0 afterwards, the next draw enters this block and loads again.
        m_drawn.m_uiIndicatorList = pRenderer->LoadModel(strFolder + GetIndicatorFile(GetForceType()) + ".vqm");
        m_drawn.m_cIndicatorBounds = ZelBox(-kIndicatorHalfSize, -kIndicatorHalfSize, -kIndicatorHalfSize,
                                            kIndicatorHalfSize, kIndicatorHalfSize, kIndicatorHalfSize);
        m_rebuild.m_bReloadIndicators = false;
    }
    // Kept outside the block above so that a mesh can have its pieces rebuilt without its
    // indicator being loaded again.
    if (m_rebuild.m_bRebuildLodMeshes)
        RebuildLodMeshes();

    ForceDrawing drawing;
    PrepareDrawing(view, drawing);
    pRenderer->Draw(drawing, m_drawn.m_uiModelList, m_drawn.m_uiIndicatorList, m_drawn.m_uiAttenuationList);
}

// Fills the drawing from the view and the force's state without any GL call. It also changes the
// force: it stores the indicator size and, for kinds other than mesh, sets the bounds. The render
// mode must be in the drawing before PrepareMeshDrawing runs, which reads it from there.
void CForceObject::PrepareDrawing(const ForceDrawView& view, ForceDrawing& drawing)
{
    const bool bMesh = GetForceType() == kMesh;
    const bool bSelected = IsSelected();
    const bool bEmphasised = bSelected || m_bUsedBySelection;
    const int nRenderMode = m_pTreeModel != nullptr ? m_pTreeModel->GetRenderMode() : 0;
    const bool bOverdraw = nRenderMode == kOverdrawMode;
    const bool bIncluded = IsIncludedInModel(false);

    drawing.bMesh = bMesh;
    drawing.bPicking = view.bPicking;
    drawing.nRenderMode = nRenderMode;
    drawing.bBlend = !view.bPlainDrawing;
    drawing.bAlphaTest = !bOverdraw;
    ZelMatrix4 local;
    GetMatrix(local);
    std::memcpy(drawing.afLocal, local.Data(), sizeof(drawing.afLocal));
    std::memcpy(drawing.afView, view.afViewMatrix, sizeof(drawing.afView));
    drawing.vRight = view.vRight;
    drawing.vUp = view.vUp;
    drawing.vBackward = view.vBackward;
    drawing.vPosition = local.TransformPoint(ZelVector3(0.0f, 0.0f, 0.0f));

    const float fIndicatorScale = static_cast<float>(m_props.m_pIndicatorScale->GetFloat());
    m_drawn.m_fIndicatorSize = fIndicatorScale * view.fViewScale;
    // The model is sized with the view scale. At a view scale of 2 and an indicator scale of 1, k
    // is 0.03, and the indicator box of half size 18 becomes bounds of half size 0.54.
    const float k = view.fViewScale * kModelScalePerViewScale * fIndicatorScale;
    drawing.bTexturingOff = bEmphasised;
    if (!bMesh)
    {
        drawing.fModelScale = k;
        SetBounds(ZelBox(m_drawn.m_cIndicatorBounds.m_vMin.x * k, m_drawn.m_cIndicatorBounds.m_vMin.y * k,
                         m_drawn.m_cIndicatorBounds.m_vMin.z * k, m_drawn.m_cIndicatorBounds.m_vMax.x * k,
                         m_drawn.m_cIndicatorBounds.m_vMax.y * k, m_drawn.m_cIndicatorBounds.m_vMax.z * k));
    }

    // The indicator model.
    if (!view.bPicking && !bOverdraw && (!bMesh || !bIncluded))
    {
        drawing.bIndicator = true;
        drawing.vIndicatorScale = ZelVector3(1.0f, 1.0f, 1.0f);
        if (bMesh)
        {
            // The indicator keeps its size whatever the mesh's own scale.
            const ZelVector3 vScale = GetScale();
            // Dividing by the mesh's scale cancels it out: with k at 0.03 and a scale of 2 the
            // indicator gets 0.015, which the mesh's scale brings back to 0.03. An axis scaled to
            // 0 gets 0 instead of a division by zero.
            drawing.vIndicatorScale = ZelVector3(vScale.x != 0.0f ? k / vScale.x : 0.0f,
                                                 vScale.y != 0.0f ? k / vScale.y : 0.0f,
                                                 vScale.z != 0.0f ? k / vScale.z : 0.0f);
        }
        SetIndicatorColor(false, drawing);
    }

    if (bMesh)
    {
        PrepareMeshDrawing(view, drawing);
        if (m_pTreeModel != nullptr && m_pTreeModel->AreShadersInUse())
            drawing.pMaterialPainter = this;
    }
    else
    {
        drawing.bForceModel = true;
        SetIndicatorColor(true, drawing);
    }

    // Attenuation.
    const int nAttenuation = m_props.m_pAttenuationType->GetInt();
    if (nAttenuation != kAttenuationNone && !view.bPicking)
    {
        // 0 shows the helper while the force is selected, 1 shows it at any time and 2 hides it.
        // Any other value is reported and hides it too.
        const int nIndicator = m_props.m_pAttenuationIndicator->GetInt();
        bool bShow = false;
        if (nIndicator == 0)
            bShow = bSelected;
        else if (nIndicator == 1)
            bShow = true;
        else if (nIndicator != 2)
            ZelPrintf(&GetHostServices(), "<error>Unknown force indicator type [%d].\n", nIndicator);
        if (bShow)
            PrepareAttenuation(nAttenuation, drawing);
        drawing.bCollectionInModelSpace = bMesh && m_bMeshIsCollection;
    }
    drawing.bPositionPoint = bSelected;
}

// Colours either the indicator, straight from the colour property, or the force model, by its
// state. Disabled wins over selected, and selected over used by the selection. In the plain state
// bModelColor is switched back off, though the colours are still filled in.
void CForceObject::SetIndicatorColor(bool bForceModel, ForceDrawing& drawing) const
{
    if (!bForceModel)
    {
        drawing.indicatorColor = Unpack(m_props.m_pColor->GetColor());
        return;
    }
    ZelRgba state(0.416f, 0.5333f, 0.631f, 1.0f);
    drawing.bModelColor = true;
    if (!m_props.m_pEnabled->GetBool())
        state = ZelRgba(0.6f, 0.6f, 0.6f, 1.0f);
    else if (IsSelected())
        state = ZelRgba(1.0f, 1.0f, 0.0f, 1.0f);
    else if (m_bUsedBySelection)
        state = ZelRgba(1.104902f, 1.2078432f, 1.3176471f, 1.75f);
    else
        drawing.bModelColor = false;
    drawing.modelColor = state;
    // Alpha is scaled as well: the yellow of a selected force gives an ambient of (0.5, 0.5, 0,
    // 0.5).
    drawing.modelAmbient = Times(state, 0.5f);
    drawing.modelDiffuse = Times(state, 0.6f);
}

// A LOD with no piece of its own falls back to piece 0, so LOD 5 of a mesh with three pieces draws
// the first. With no pieces at all the result is still 0, so callers must compare it with the size
// before indexing.
size_t CForceObject::CurrentPieceIndex() const
{
    const int nLod = m_pTreeModel != nullptr ? m_pTreeModel->GetCurrentLod() : 0;
    return (nLod >= 0 && static_cast<size_t>(nLod) < m_vLods.size()) ? static_cast<size_t>(nLod) : 0;
}

// Draws the piece PrepareMeshDrawing also picks, through the tree model's material. It does
// nothing if there is no model, no piece, or no render batch for the piece.
void CForceObject::PaintPieceWithMaterial(int nMaterialId, const float afWorld[16], bool bTextured,
                                          const ZelRgba& color)
{
    const size_t uiPiece = CurrentPieceIndex();
    if (m_pTreeModel == nullptr || uiPiece >= m_vLods.size() || !m_vLods[uiPiece].m_pRenderBatch)
        return;
    ZelMatrix4 world;
    for (int i = 0; i < 16; ++i)
        world[i] = afWorld[i];
    m_pTreeModel->DrawMaterialGeometry(nMaterialId, *m_vLods[uiPiece].m_pRenderBatch, world, IsSelected(), bTextured,
                                       color);
}

void CForceObject::PrepareMeshDrawing(const ForceDrawView& view, ForceDrawing& drawing) const
{
    const size_t uiPiece = CurrentPieceIndex();
    // The drawing borrows a pointer into m_vLods, so the pieces must not be rebuilt or resized
    // until the renderer has finished with it.
    drawing.pMeshSkin = uiPiece < m_vLods.size() ? &m_vLods[uiPiece].m_cSkin : nullptr;
    const bool bSelected = IsSelected();
    const bool bOverdraw = drawing.nRenderMode == kOverdrawMode;
    const bool bWireframe = drawing.nRenderMode == kWireframeMode;
    drawing.bCollection = m_bMeshIsCollection;
    if (m_bMeshIsCollection)
    {
        const ZelVector3 vExtent = m_cMeshBounds.IsValid() ? m_cMeshBounds.m_vMax - m_cMeshBounds.m_vMin
                                                            : ZelVector3(0.0f, 0.0f, 0.0f);
        const float fLargest = std::max(vExtent.x, std::max(vExtent.y, vExtent.z));
        // Sizes a collection by its largest side to 1.5 times the view scale: at a view scale of
        // 2, a side of 10 gives a factor of 0.3 and is drawn 3 long. Invalid or zero bounds give
        // 1.
        drawing.fCollectionScale = fLargest > 0.0f ? view.fViewScale * 1.5f / fLargest : 1.0f;
        drawing.bOnTop = !IsIncludedInModel(false);
        drawing.bSelectedCollectionOutline = bSelected;
    }
    // The material counts only while the mesh is ticked for inclusion; otherwise the id is 0 and
    // the mesh is drawn in a flat colour below.
    drawing.nMaterialId = m_props.m_pIncludeInModel->GetBool() ? m_props.m_pMaterial->GetInt() : 0;
    if (drawing.nMaterialId > 0)
    {
        drawing.bMeshOutline = view.bSelectionOutlines && !bWireframe && !bOverdraw;
        drawing.outlineColor = view.outlineColor;
    }
    else if (!view.bPicking)
    {
        drawing.bMeshShaded = true;
        if (m_bMeshIsCollection)
        {
            ZelRgba color(1.0f, 1.0f, 1.0f, 1.0f);
            if (!m_props.m_pEnabled->GetBool())
                color = ZelRgba(0.3f, 0.3f, 0.3f, 1.0f);
            else if (bSelected)
                color = ZelRgba(1.0f, 1.0f, 0.0f, 1.0f);
            else if (m_bUsedBySelection)
                color = ZelRgba(0.7892157f, 0.8627451f, 0.9411765f, 1.25f);
            // Dims and tints any collection that is not selected, replacing its alpha instead of
            // scaling it. An enabled one goes from white to about (0.59, 0.67, 0.75) at alpha
            // 0.63. A disabled one that is selected keeps its plain grey.
            if (!bSelected)
                color = ZelRgba(color.r * 0.5921569f, color.g * 0.6666667f, color.b * 0.74509805f, 0.627451f);
            drawing.meshColor = color;
        }
        else
            drawing.meshColor =
                bOverdraw ? ZelRgba(1.0f, 0.0f, 0.0f, 0.05f) : Unpack(m_props.m_pMaterialColor->GetColor());
    }
    if (!m_bMeshIsCollection)
    {
        const bool bOutlineMode = view.nOutlineMode >= 1 && view.nOutlineMode <= 3;
        drawing.bSelectionOutline =
            (!view.bPlainDrawing && view.bCurrentObject) || (bSelected && bOutlineMode);
        drawing.bPlainSelectionOutline = view.nOutlineMode == 2;
        // Emphasis is left out when a selection outline is drawn in outline mode 2 or in
        // wireframe. For a selected mesh without a material in a shaded view, mode 1 keeps the
        // emphasis and mode 2 drops it.
        const bool bAfterSilhouette = drawing.bSelectionOutline && (view.nOutlineMode == 2 || bWireframe);
        drawing.bEmphasis = drawing.nMaterialId <= 0 && !view.bPicking && !view.bPlainDrawing && !bAfterSilhouette;
        // Uses meshColor as set further up, so this block has to stay after the shading choice.
        drawing.emphasisColor = (bSelected && view.nOutlineMode == 0) ? ZelRgba(0.8f, 0.8f, 0.3f, 1.0f)
                                                                     : Times(drawing.meshColor, 1.25f);
    }
}

// Other kinds get circles at the falloff distances, while a mesh gets lines along its face
// normals. The start circle is filled in only for linear and quadratic attenuation.
void CForceObject::PrepareAttenuation(int nAttenuation, ForceDrawing& drawing)
{
    if (GetForceType() != kMesh)
    {
        drawing.bAttenuationCircles = true;
        drawing.fFalloffEnd = m_evaluation.m_fFalloffEnd;
        drawing.nEndSegments = AttenuationCircleSegments(m_evaluation.m_fFalloffEnd);
        if (nAttenuation == kAttenuationLinear || nAttenuation == kAttenuationQuadratic)
        {
            drawing.fFalloffStart = m_evaluation.m_fFalloffStart;
            drawing.nStartSegments = AttenuationCircleSegments(m_evaluation.m_fFalloffStart);
        }
        return;
    }
    // Once flagged, the lines are made anew at every draw, so they follow
    // the mesh's current geometry.
    if (!m_rebuild.m_bRebuildAttenuationList)
        return;
    drawing.bMeshAttenuationLines = true;
    const int nMeshId = m_props.m_pMesh->GetInt();
    const SMeshAsset* pMesh =
        (m_pTreeModel != nullptr && nMeshId != 0) ? m_pTreeModel->GetAssets().GetMesh(nMeshId) : nullptr;
    if (pMesh == nullptr)
        return;
    const SMeshLod& lod = pMesh->Lods[0];
    const float fScale = lod.OrigScale;
    std::vector<float>& vLines = drawing.vAttenuationLines;
    // Each triangle gives two lines, so four points of x, y, z and alpha: 16 floats.
    vLines.reserve(lod.Indices.size() / 3 * 16);
    auto emit = [&vLines](const ZelVector3& p, float fAlpha) {
        vLines.push_back(p.x);
        vLines.push_back(p.y);
        vLines.push_back(p.z);
        vLines.push_back(fAlpha);
    };
    // Testing i + 2 leaves out an incomplete triangle at the end, and it holds for an empty list,
    // where size() - 2 would wrap round.
    for (size_t i = 0; i + 2 < lod.Indices.size(); i += 3)
    {
        const uint32_t a = lod.Indices[i], b = lod.Indices[i + 1], c = lod.Indices[i + 2];
        // Indices come from the asset, so a triangle pointing past the vertex list is skipped
        // instead of read.
        if (a >= lod.Vertices.size() || b >= lod.Vertices.size() || c >= lod.Vertices.size())
            continue;
        const ZelVector3 vA = lod.Vertices[a].Position * fScale;
        const ZelVector3 vB = lod.Vertices[b].Position * fScale;
        const ZelVector3 vC = lod.Vertices[c].Position * fScale;
        const ZelVector3 vCentre = (vA + vB + vC) * (1.0f / 3.0f);
        ZelVector3 vNormal = Cross(vB - vA, vC - vA);
        const float fLength = Length(vNormal);
        // A triangle without area has no normal; a zero vector collapses its lines to a point
        // instead of dividing by zero.
        vNormal = fLength > 0.0f ? vNormal * (1.0f / fLength) : ZelVector3(0.0f, 0.0f, 0.0f);
        const ZelVector3 vStart = vCentre + vNormal * m_evaluation.m_fFalloffStart;
        // With a falloff from 2 to 5, the first line runs from the face to 2 at a constant alpha
        // of 0.1, and the second fades from there to nothing at 5.
        emit(vCentre, 0.1f);
        emit(vStart, 0.1f);
        emit(vStart, 0.1f);
        emit(vCentre + vNormal * m_evaluation.m_fFalloffEnd, 0.0f);
    }
}

// Draws only for a selected, visible mesh force while the model's draw flags ask for it. Unlike
// CurrentPieceIndex, a LOD without a piece draws nothing here instead of falling back to piece 0.
void CForceObject::DrawVertexFrames(int nLod)
{
    if (GetForceType() != kMesh || IsHidden() || !IsSelected() || m_pTreeModel == nullptr)
        return;
    if ((m_pTreeModel->GetDrawFlags() & kVertexVectorsFlag) == 0)
        return;
    if (nLod < 0 || static_cast<size_t>(nLod) >= m_vLods.size())
        return;
    ForceRenderer* pRenderer = ForceRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;
    ForceDrawing drawing;
    ZelMatrix4 local;
    GetMatrix(local);
    std::memcpy(drawing.afLocal, local.Data(), sizeof(drawing.afLocal));
    drawing.pMeshSkin = &m_vLods[static_cast<size_t>(nLod)].m_cSkin;
    const ZelVector3 vExtent =
        m_cMeshBounds.IsValid() ? m_cMeshBounds.m_vMax - m_cMeshBounds.m_vMin : ZelVector3(0.0f, 0.0f, 0.0f);
    // The vectors are 7.5% of the mesh's largest side, so 3 long on a mesh 40 wide; without valid
    // bounds their length is 0.
    pRenderer->DrawVertexFrames(drawing, 0.075f * std::max(vExtent.x, std::max(vExtent.y, vExtent.z)));
}

// Frees all three lists through the renderer. With no renderer installed it does nothing, and the
// ids keep their values.
void CForceObject::ReleaseDisplayLists()
{
    if (ForceRenderer* pRenderer = ForceRenderer::Get())
    {
        pRenderer->FreeList(m_drawn.m_uiModelList);
        pRenderer->FreeList(m_drawn.m_uiIndicatorList);
        pRenderer->FreeList(m_drawn.m_uiAttenuationList);
    }
}

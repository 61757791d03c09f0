// The zone's render passes: render batches, the immediate gathering of the
// disc or mesh, selection marks, overlays, material binding and the
// generator icon. A disabled or deleted zone takes part in no pass, nor do
// its children.

#include "nodes/zone/ZoneDrawing.h"

#include "nodes/zone/ZoneNode.h"

#include "ZelDisplayObject.h"
#include "ZelImmediateModeBuffer.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorIconBinder.h"
#include "node/NodeDrawModel.h"
#include "node/NodeDrawQueries.h"
#include "node/NodeDrawTable.h"
#include "node/RenderBatch.h"
#include "nodes/GroundDiscGuide.h"
#include "nodes/SkinFrameRenderer.h"

#include <algorithm>
#include <cmath>

namespace
{
// Draw categories.
const int kCategoryBranch = 0;
// Zone meshes without wind go here; those with wind are added under kCategoryBranch instead.
const int kCategoryMesh = 13;
const int kCategoryOutline = 14;
// The material property kind zone meshes bind.
const int kMaterialKind = 14;
const float kTwoPi = 6.2831855f;

// A node without a draw model counts as not baking.
bool IsBaking(const CNode& node)
{
    const NodeDrawModel* pDraw = DrawModelOf(node);
    return pDraw != nullptr && pDraw->IsRenderingOcclusionBake();
}

bool IsTakingScreenshot(const CNode& node)
{
    return node.GetHostServices().HideGuides();
}

// One vertex of a selection mark: colour, the constant attributes, wind
// data on layer 6 (zero without), then the position.
void EmitMark(ZelImmediateModeBuffer& buffer, float fAlpha, const ZelVector3& vPoint, const float* pWind = nullptr)
{
    buffer.Color4(1.0f, 1.0f, 1.0f, fAlpha);
    buffer.Normal3(0.0f, 0.0f, 1.0f);
    buffer.TexCoord4(0, 0.0f, 0.0f, 0.0f, 0.0f);
    buffer.TexCoord3(1, 1.0f, 0.0f, 0.0f);
    buffer.TexCoord3(2, 0.0f, 1.0f, 0.0f);
    for (int nLayer : {3, 4, 7})
        buffer.TexCoord4(nLayer, 0.0f, 0.0f, 0.0f, 0.0f);
    if (pWind != nullptr)
        buffer.TexCoord4(6, pWind[0], pWind[1], pWind[2], pWind[3]);
    else
        buffer.TexCoord4(6, 0.0f, 0.0f, 0.0f, 0.0f);
    // The index is added before the vertex, while the vertex count still equals the number the new
    // vertex will get: 0 in an empty buffer. After Vertex3 it would be one too high.
    buffer.AddIndex(buffer.GetVertexCount());
    buffer.Vertex3(vPoint.x, vPoint.y, vPoint.z);
}

// The disc: its centre and the end of its radius along x as points, the
// circle as line pairs. Either buffer may be missing.
void EmitDisc(const ZelVector3& vCentre, const ZelMatrix3& frame, float fRadius, float fAlpha,
              ZelImmediateModeBuffer* pLines, ZelImmediateModeBuffer* pPoints)
{
    const ZelVector3 x = frame.Column(0);
    const ZelVector3 y = frame.Column(1);
    if (pPoints != nullptr)
    {
        EmitMark(*pPoints, fAlpha, vCentre);
        EmitMark(*pPoints, fAlpha, vCentre + fRadius * x);
    }
    // A count of 0 leaves only the two points; it must be caught before the lambda below divides
    // by it.
    const int nSegments = GroundDiscGuide::SegmentCount(fRadius);
    if (pLines == nullptr || nSegments == 0)
        return;
    // Point j lies j/nSegments of a turn from the x axis towards the y axis. With 32 segments,
    // point 8 is a quarter turn round, at the centre plus the radius along y.
    const auto point = [&](int j) {
        const float fTurn = static_cast<float>(j) / static_cast<float>(nSegments) * kTwoPi;
        return vCentre + fRadius * std::cos(fTurn) * x + fRadius * std::sin(fTurn) * y;
    };
    // Each segment emits both its ends, so n segments give 2n vertices. The last end, j + 1 = n,
    // is a full turn and closes the circle.
    for (int j = 0; j < nSegments; ++j)
    {
        EmitMark(*pLines, fAlpha, point(j));
        EmitMark(*pLines, fAlpha, point(j + 1));
    }
}
} // namespace

ZoneDrawing::ZoneDrawing(CZoneNode& node)
    : DefaultNodeDrawing(node)
    , m_node(node)
{
}

// Adds the zone to the model's render batches from one of several parallel columns. The checks
// gathered in bLeftOut drop only the zone itself; its children still go through the base class
// below.
void ZoneDrawing::AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                      bool bSelectedOnly)
{
    if (IsRemovedFromDrawing(m_node))
        return;
    // One column adds the zone: the node's number picks it.
    const int nColumns = nThreadCount > 0 ? nThreadCount : 1;
    const bool bMesh = m_node.IsMeshActive();
    // With 4 columns, a node seed of 7 is added by column 3 alone, so the zone is not added twice.
    // The detail level is tested for being negative before the cast, which would otherwise turn it
    // into a huge index.
    const bool bLeftOut = !m_node.Flags().HasStateFlag(NodeFlags::kStateValidPosition) ||
                          ((IsBaking(m_node) || IsTakingScreenshot(m_node)) && m_node.IsOutOfModel()) ||
                          m_node.m_iNodeSeed % nColumns != nThread || !m_node.IsShown() ||
                          (bMesh && (nLod < 0 || static_cast<size_t>(nLod) >= m_node.m_vSkins.size())) ||
                          (bSelectedOnly && !m_node.PassesSelection(1));
    if (!bLeftOut && pModel != nullptr)
    {
        if (!bMesh)
        {
            pModel->AddToRenderBatch(kCategoryOutline, nLod, nThread, 0, &m_node.m_skinOutline, 0, 0);
        }
        else
        {
            // A mesh kept out of the model is batched under material 0; GatherZoneGeometry
            // compares against the same 0.
            const bool bInModel = m_node.RecordBool(CZoneNode::kIncludeInModel);
            const uint32_t uiMaterial = bInModel ? static_cast<uint32_t>(m_node.GetZoneMaterialId()) : 0u;
            NodeSkin& skin = m_node.m_vSkins[static_cast<size_t>(nLod)];
            // A selected-only call leaves the skin's render info as it stands.
            if (!bSelectedOnly)
                skin.SetRenderInfo((DrawFlagsOf(m_node) & NodeDrawTable::kFlagsRenderStyle) == 0,
                                   m_node.RecordFloat(CZoneNode::kAoOffset), m_node.RecordFloat(CZoneNode::kAoContrast),
                                   m_node.RecordFloat(CZoneNode::kAoMin), m_node.RecordFloat(CZoneNode::kAoMax),
                                   m_node.GetBounds(), false);
            pModel->AddToRenderBatch(m_node.RecordBool(CZoneNode::kApplyWind) ? kCategoryBranch : kCategoryMesh, nLod,
                                     nThread, uiMaterial, &skin, 0, 0);
        }
    }
    DefaultNodeDrawing::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
}

// Gathers the zone alone into a batch, for the pass that matches its wind setting: zones with wind
// in the branch pass, the others in the zone pass. It returns without output as soon as one
// condition fails.
void ZoneDrawing::GatherZoneGeometry(bool bWindPass, int nMaterial, int nLod, RenderBatch* pBatch, RenderBatch* pSecond)
{
    if (!m_node.Flags().HasStateFlag(NodeFlags::kStateValidPosition) ||
        (DrawFlagsOf(m_node) & NodeDrawTable::kFlagZones) == 0 || m_node.RecordBool(CZoneNode::kApplyWind) != bWindPass)
        return;
    const bool bMesh = m_node.IsMeshActive();
    const bool bInModel = m_node.RecordBool(CZoneNode::kIncludeInModel);
    // Material -1 accepts any mesh. The disc is not filtered by material at all.
    if (bMesh && nMaterial != -1 && nMaterial != (bInModel ? m_node.GetZoneMaterialId() : 0))
        return;
    // The bake never gets the disc, and gets a mesh left out of the model only in the wind pass.
    if (IsBaking(m_node) && (!bMesh || (!bWindPass && !bInModel)))
        return;
    if (IsTakingScreenshot(m_node) && m_node.IsOutOfModel())
        return;
    if (!m_node.IsShown() || (bMesh && (nLod < 0 || static_cast<size_t>(nLod) >= m_node.m_vSkins.size())))
        return;

    RenderBatch* pTarget = pBatch;
    // With a second batch the selection decides: an unselected zone is dropped, a selected one
    // goes to pBatch, and one being edited goes to pSecond. Without it everything goes to pBatch.
    if (pSecond != nullptr)
    {
        if (!m_node.PassesSelection(1))
            pTarget = nullptr;
        else if (m_node.Flags().IsEdited())
            pTarget = pSecond;
    }
    if (pTarget == nullptr)
        return;
    if (bMesh)
    {
        pTarget->AddSkin(m_node.GetHostServices(), m_node.m_vSkins[static_cast<size_t>(nLod)], false, false);
        return;
    }
    // An unselected disc can still arrive here when there is no second batch; it is then emitted
    // with alpha 0.
    const float fAlpha = m_node.PassesSelection(1) ? (m_node.Flags().IsEdited() ? 0.21f : 0.11f) : 0.0f;
    EmitDisc(m_node.m_vecCenter, m_node.m_matFrame, m_node.m_fRadius, fAlpha, pTarget->GetGuideLines(),
             pTarget->GetGuidePoints());
}

void ZoneDrawing::AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant,
                              RenderBatch* pBatch, RenderBatch* pSecond)
{
    if (ePass == GeometryPass::Branch || ePass == GeometryPass::Zone)
    {
        // Returning before the base call keeps the children of a removed zone out of these two
        // passes as well.
        if (IsRemovedFromDrawing(m_node))
            return;
        GatherZoneGeometry(ePass == GeometryPass::Branch, nMaterial, nLod, pBatch, pSecond);
    }
    DefaultNodeDrawing::AddGeometry(ePass, nLod, bRecurse, nMaterial, nVariant, pBatch, pSecond);
}

// Emits selection marks for the zone and, if asked, for its children. A disc puts lines in pFirst
// and points in pSecond; a mesh puts one point per vertex in pSecond and uses no lines.
void ZoneDrawing::AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst,
                                      ZelImmediateModeBuffer* pSecond, bool bSkip, bool bIncludeUnselected)
{
    if (IsRemovedFromDrawing(m_node))
        return;
    const bool bMesh = m_node.IsMeshActive();
    const bool bSelected = m_node.PassesSelection(1);
    // A mesh zone without skins has nothing to mark. Unselected zones pass only on request, and
    // then get alpha 0.
    if (!bSkip && m_node.IsShown() && !(bMesh && m_node.m_vSkins.empty()) && (bSelected || bIncludeUnselected))
    {
        const float fAlpha = bSelected ? (m_node.Flags().IsEdited() ? 0.21f : 0.11f) : 0.0f;
        if (!bMesh)
        {
            EmitDisc(m_node.m_vecCenter, m_node.m_matFrame, m_node.m_fRadius, fAlpha, pFirst, pSecond);
        }
        else if (const NodeSkin* pSkin = m_node.MeshSkin(nLod); pSkin != nullptr && pSecond != nullptr)
        {
            const bool bWind = m_node.RecordBool(CZoneNode::kApplyWind);
            const NodeSkinVertex* pVertices = pSkin->GetVertices();
            // Vertex positions are relative to the skin's anchor, so it is added to each. Wind
            // data goes along only if the zone applies wind, so that the marks carry the same data
            // as the mesh vertices.
            for (uint32_t i = 0; i < pSkin->GetVertexCount(); ++i)
                EmitMark(*pSecond, fAlpha, ZelVector3::Load(pVertices[i].m_afPosition) + pSkin->GetAnchor(),
                         bWind ? pVertices[i].m_afWindBranch : nullptr);
        }
    }
    // bSkip concerns this zone only, so the children are called with false.
    if (bRecurse)
        DefaultNodeDrawing::AddSelectionOverlay(bRecurse, nLod, pFirst, pSecond, false, bIncludeUnselected);
}

void ZoneDrawing::DrawOverlays(bool bDrawLit, int nLod)
{
    if (IsRemovedFromDrawing(m_node))
        return;
    const NodeSkin* pSkin = m_node.MeshSkin(nLod);
    if (m_node.IsShown() && m_node.PassesSelection(1) && pSkin != nullptr &&
        (DrawFlagsOf(m_node) & NodeDrawTable::kFlagNormals) != 0)
    {
        const ZelBox& box = m_node.GetBounds();
        const ZelVector3 vSize = box.m_vMax - box.m_vMin;
        // The frames are drawn at 7.5 percent of the longest side of the bounds: a box of 2 by 4
        // by 10 gives 0.75.
        if (SkinFrameRenderer* pRenderer = SkinFrameRenderer::ForDrawing())
            pRenderer->DrawVertexFrames(*pSkin, 0.075f * std::max({vSize.x, vSize.y, vSize.z}));
    }
    if (bDrawLit)
        DefaultNodeDrawing::DrawOverlays(bDrawLit, nLod);
}

// Binds the zone's material before its category is drawn. Meshes with wind are batched under the
// branch category, so they are not handled here.
void ZoneDrawing::PrepareGeometryCategory(int nCategory, int)
{
    if (nCategory != kCategoryMesh)
        return;
    NodeDrawModel* pDraw = DrawModelOf(m_node);
    if (pDraw == nullptr)
        return;
    if (m_node.IsMeshActive())
        pDraw->BindMaterial(kMaterialKind, m_node.GetZoneMaterialId());
    else
        pDraw->BindMaterial(-1, 0);
}

// Chooses the icon from a property list, not from a node. A list that is too short or has a null
// entry counts as meshes disabled, so the index must be checked before the entry is read.
void ZoneDrawing::BindIconTexture(const GeneratorProperties& properties, CNodeGenerator* pGenerator)
{
    const size_t nIndex = static_cast<size_t>(CZoneNode::kMeshesEnable);
    const bool bMeshes = nIndex < properties.size() && properties[nIndex] != nullptr && properties[nIndex]->GetBool();
    if (GeneratorIconBinder* pBinder = GeneratorIconBinder::ForDrawing())
        pBinder->BindIconOrDefault(CNodeTreeModel::HostServicesOf(pGenerator), CZoneNode::IconPath(bMeshes));
}

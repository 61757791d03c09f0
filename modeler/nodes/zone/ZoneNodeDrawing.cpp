// The zone's render passes: render batches, the immediate gathering of the
// disc or mesh, selection marks, overlays and material binding. A disabled
// or deleted zone takes part in no pass, nor do its children.

#include "nodes/zone/ZoneNode.h"

#include "ZelDisplayObject.h"
#include "ZelImmediateModeBuffer.h"
#include "HostServices.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeDrawModel.h"
#include "node/RenderBatch.h"
#include "nodes/GroundDiscGuide.h"
#include "nodes/SkinFrameRenderer.h"

#include <algorithm>
#include <cmath>

namespace
{
// Draw categories.
const int kCategoryBranch = 0;
const int kCategoryMesh = 13;
const int kCategoryOutline = 14;
// Draw flags of the tree model.
const uint32_t kDrawNormals = 0x100;
const uint32_t kDrawZones = 0x200;
const uint32_t kRenderStyleMask = 0x4000 | 0x8000;
// The material property kind zone meshes bind.
const int kMaterialKind = 14;
const float kTwoPi = 6.2831855f;

const NodeDrawModel* DrawModelOf(const CNode& node)
{
    CNodeTreeModel* pModel = node.GetTreeModel();
    return pModel != nullptr ? pModel->GetDrawModel() : nullptr;
}

uint32_t DrawFlagsOf(const CNode& node)
{
    const NodeDrawModel* pDraw = DrawModelOf(node);
    return pDraw != nullptr ? pDraw->GetDrawFlags() : 0;
}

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
    const int nSegments = GroundDiscGuide::SegmentCount(fRadius);
    if (pLines == nullptr || nSegments == 0)
        return;
    const auto point = [&](int j) {
        const float fTurn = static_cast<float>(j) / static_cast<float>(nSegments) * kTwoPi;
        return vCentre + fRadius * std::cos(fTurn) * x + fRadius * std::sin(fTurn) * y;
    };
    for (int j = 0; j < nSegments; ++j)
    {
        EmitMark(*pLines, fAlpha, point(j));
        EmitMark(*pLines, fAlpha, point(j + 1));
    }
}
} // namespace

bool CZoneNode::IsShown() const
{
    const CNodeGenerator* pGenerator = GetGenerator();
    const ZelDisplayObject* pObject = pGenerator != nullptr ? pGenerator->AsDisplayObject() : nullptr;
    return !IsHidden() && !(pObject != nullptr && pObject->IsHidden());
}

bool CZoneNode::IsOutOfModel() const
{
    return !IsMeshActive() || !RecordBool(kIncludeInModel);
}

void CZoneNode::AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount, bool bSelectedOnly)
{
    if (HasNodeFlag(kNodeDisabled) || HasNodeFlag(kNodeDeleted))
        return;
    // One column adds the zone: the node's number picks it.
    const int nColumns = nThreadCount > 0 ? nThreadCount : 1;
    const bool bMesh = IsMeshActive();
    const bool bLeftOut =
        !HasStateFlag(kStateValidPosition) || ((IsBaking(*this) || IsTakingScreenshot(*this)) && IsOutOfModel()) ||
        m_iNodeSeed % nColumns != nThread || !IsShown() ||
        (bMesh && (nLod < 0 || static_cast<size_t>(nLod) >= m_vSkins.size())) || (bSelectedOnly && !PassesSelection(1));
    if (!bLeftOut && pModel != nullptr)
    {
        if (!bMesh)
        {
            pModel->AddToRenderBatch(kCategoryOutline, nLod, nThread, 0, &m_skinOutline, 0, 0);
        }
        else
        {
            const bool bInModel = RecordBool(kIncludeInModel);
            const uint32_t uiMaterial = bInModel ? static_cast<uint32_t>(GetZoneMaterialId()) : 0u;
            NodeSkin& skin = m_vSkins[static_cast<size_t>(nLod)];
            if (!bSelectedOnly)
                skin.SetRenderInfo((DrawFlagsOf(*this) & kRenderStyleMask) == 0, RecordFloat(kAoOffset),
                                   RecordFloat(kAoContrast), RecordFloat(kAoMin), RecordFloat(kAoMax), GetBounds(),
                                   false);
            pModel->AddToRenderBatch(RecordBool(kApplyWind) ? kCategoryBranch : kCategoryMesh, nLod, nThread,
                                     uiMaterial, &skin, 0, 0);
        }
    }
    CNode::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
}

void CZoneNode::GatherZoneGeometry(bool bWindPass, int nMaterial, int nLod, RenderBatch* pBatch, RenderBatch* pSecond)
{
    if (!HasStateFlag(kStateValidPosition) || (DrawFlagsOf(*this) & kDrawZones) == 0 ||
        RecordBool(kApplyWind) != bWindPass)
        return;
    const bool bMesh = IsMeshActive();
    const bool bInModel = RecordBool(kIncludeInModel);
    if (bMesh && nMaterial != -1 && nMaterial != (bInModel ? GetZoneMaterialId() : 0))
        return;
    if (IsBaking(*this) && (!bMesh || (!bWindPass && !bInModel)))
        return;
    if (IsTakingScreenshot(*this) && IsOutOfModel())
        return;
    if (!IsShown() || (bMesh && (nLod < 0 || static_cast<size_t>(nLod) >= m_vSkins.size())))
        return;

    RenderBatch* pTarget = pBatch;
    if (pSecond != nullptr)
    {
        if (!PassesSelection(1))
            pTarget = nullptr;
        else if (IsEdited())
            pTarget = pSecond;
    }
    if (pTarget == nullptr)
        return;
    if (bMesh)
    {
        pTarget->AddSkin(GetHostServices(), m_vSkins[static_cast<size_t>(nLod)], false, false);
        return;
    }
    const float fAlpha = PassesSelection(1) ? (IsEdited() ? 0.21f : 0.11f) : 0.0f;
    EmitDisc(m_vecCenter, m_matFrame, m_fRadius, fAlpha, pTarget->GetGuideLines(), pTarget->GetGuidePoints());
}

void CZoneNode::AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant,
                            RenderBatch* pBatch, RenderBatch* pSecond)
{
    if (ePass == GeometryPass::Branch || ePass == GeometryPass::Zone)
    {
        if (HasNodeFlag(kNodeDisabled) || HasNodeFlag(kNodeDeleted))
            return;
        GatherZoneGeometry(ePass == GeometryPass::Branch, nMaterial, nLod, pBatch, pSecond);
    }
    CNode::AddGeometry(ePass, nLod, bRecurse, nMaterial, nVariant, pBatch, pSecond);
}

void CZoneNode::AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst,
                                    ZelImmediateModeBuffer* pSecond, bool bSkip, bool bIncludeUnselected)
{
    if (HasNodeFlag(kNodeDisabled) || HasNodeFlag(kNodeDeleted))
        return;
    const bool bMesh = IsMeshActive();
    const bool bSelected = PassesSelection(1);
    if (!bSkip && IsShown() && !(bMesh && m_vSkins.empty()) && (bSelected || bIncludeUnselected))
    {
        const float fAlpha = bSelected ? (IsEdited() ? 0.21f : 0.11f) : 0.0f;
        if (!bMesh)
        {
            EmitDisc(m_vecCenter, m_matFrame, m_fRadius, fAlpha, pFirst, pSecond);
        }
        else if (const NodeSkin* pSkin = MeshSkin(nLod); pSkin != nullptr && pSecond != nullptr)
        {
            const bool bWind = RecordBool(kApplyWind);
            const NodeSkinVertex* pVertices = pSkin->GetVertices();
            for (uint32_t i = 0; i < pSkin->GetVertexCount(); ++i)
                EmitMark(*pSecond, fAlpha, ZelVector3::Load(pVertices[i].m_afPosition) + pSkin->GetAnchor(),
                         bWind ? pVertices[i].m_afWindBranch : nullptr);
        }
    }
    if (bRecurse)
        CNode::AddSelectionOverlay(bRecurse, nLod, pFirst, pSecond, false, bIncludeUnselected);
}

void CZoneNode::DrawOverlays(bool bDrawLit, int nLod)
{
    if (HasNodeFlag(kNodeDisabled) || HasNodeFlag(kNodeDeleted))
        return;
    const NodeSkin* pSkin = MeshSkin(nLod);
    if (IsShown() && PassesSelection(1) && pSkin != nullptr && (DrawFlagsOf(*this) & kDrawNormals) != 0)
    {
        const ZelBox& box = GetBounds();
        const ZelVector3 vSize = box.m_vMax - box.m_vMin;
        if (SkinFrameRenderer* pRenderer = SkinFrameRenderer::ForDrawing())
            pRenderer->DrawVertexFrames(*pSkin, 0.075f * std::max({vSize.x, vSize.y, vSize.z}));
    }
    if (bDrawLit)
        CNode::DrawOverlays(bDrawLit, nLod);
}

void CZoneNode::PrepareGeometryCategory(int nCategory, int)
{
    if (nCategory != kCategoryMesh)
        return;
    CNodeTreeModel* pModel = GetTreeModel();
    NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    if (pDraw == nullptr)
        return;
    if (IsMeshActive())
        pDraw->BindMaterial(kMaterialKind, GetZoneMaterialId());
    else
        pDraw->BindMaterial(-1, 0);
}

// The spine's render passes. Each geometry pass adds one level's skins
// of the visited parts (the main part, or all three of a bifurcated node);
// the spine lines, the batch pass, the overlays, the material binding of the
// node's own drawing and the generator icon follow. A disabled or deleted
// node takes part in no pass, nor do its children.

#include "nodes/spine/SpineDrawing.h"

#include "nodes/spine/SpineNode.h"

#include "HostServices.h"
#include "ZelDisplayObject.h"
#include "ZelImmediateModeBuffer.h"
#include "ZelProperty.h"
#include "node/AssetLibrary.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeDrawModel.h"
#include "node/NodeDrawQueries.h"
#include "node/NodeDrawTable.h"
#include "node/NodeSkin.h"
#include "node/RenderBatch.h"
#include "meshing/spine/Cap.h"
#include "node/GeneratorIconBinder.h"
#include "nodes/SelectionPoint.h"
#include "nodes/SkinFrameRenderer.h"
#include "nodes/spine/SpineGeneratorIcons.h"
#include "nodes/spine/SpineOverlayRenderer.h"
#include "nodes/spine/SpineSegmentSearch.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>
#include <cmath>

namespace
{
// Geometry kinds (draw categories) and the material properties they bind.
const int kKindBranch = 0;
// The four kinds in this group are the first argument AddInstanceGeometry passes to
// AddToRenderBatch. PrepareGeometryCategory handles only branch, cap and frond; the two leaf-style
// kinds fall to its default case.
const int kKindCap = 2;
const int kKindFrond = 4;
const int kKindLeafStyleGroup1 = 6;
const int kKindLeafStyleGroup2 = 8;
// Spine lines are drawn for generators up to this level when limited.
const int kLineLevelLimit = 2;

// A null skin and a skin without vertices count as the same thing, so the passes can hand in the
// result for an absent part and need one test for both.
bool HasVertices(const NodeSkin* pSkin)
{
    return pSkin != nullptr && pSkin->GetVertexCount() > 0;
}

// The frond skin a drawing pass shows: the mesh fronds when they hold
// vertices, else the frond strips.
NodeSkin* DrawnFrondSkin(SpinePart& part)
{
    // The fallback may itself be null, when the part has neither kind of frond. Callers therefore
    // have to test the result before they use it.
    return HasVertices(part.m_pFrondMeshSkin.get()) ? part.m_pFrondMeshSkin.get() : part.m_pFrondSkin.get();
}

// Without a second batch every node adds to the first; with one only
// selected nodes (or nodes of selected generators) add, edited ones to the
// second.
RenderBatch* TargetOf(const CNode& node, RenderBatch* pBatch, RenderBatch* pSecond)
{
    // A null result means "do not add this node". The skin passes still run their loops then,
    // because they also set flags on skins or materials that must not depend on the selection.
    if (pSecond == nullptr)
        return pBatch;
    if (!IsSelectedWithGenerator(node))
        return nullptr;
    return node.Flags().IsEdited() ? pSecond : pBatch;
}

// Caps and fronds are shaded in this pass unless the render style draws flat.
void MarkShading(NodeSkin& skin, uint32_t uiDrawFlags)
{
    // Only this one bit changes and the skin's other flags are carried over. The bit is written
    // both ways, so a value left by an earlier pass with a different render style cannot linger.
    const uint8_t uiFlags = skin.GetFlags();
    skin.SetFlags(static_cast<uint8_t>((uiDrawFlags & NodeDrawTable::kFlagsRenderStyle) == 0
                                           ? (uiFlags | NodeSkin::kFlagNoShadingThisPass)
                                           : (uiFlags & ~NodeSkin::kFlagNoShadingThisPass)));
}

float LargestExtent(const ZelBox& box)
{
    // Only the longest side counts: a box of 2 x 5 x 3 gives 5. Overlay sizes are taken as a share
    // of this, so they grow with the node.
    const ZelVector3 vSize = box.m_vMax - box.m_vMin;
    return std::max({vSize.x, vSize.y, vSize.z});
}

// A bone from its start to its end as two four-sided pyramids meeting at
// 20% of its length, the side corners 0.707 x the radius across the bone.
void AppendBonePyramids(const Bone& bone, std::vector<float>& triangles)
{
    const ZelVector3 vAxis = bone.m_vEnd - bone.m_vStart;
    // A bone without length has no direction. Leaving here avoids a division by zero that would
    // put invalid corners into the shared triangle list.
    const float fLength = Length(vAxis);
    if (fLength <= 0.0f)
        return;
    const ZelVector3 d = vAxis / fLength;
    // The helper must not lie along the bone, or the cross product would shrink to nothing. Since
    // d has length 1, an x part of 0.9 or more leaves at most about 0.44 for y, so the Y axis is
    // then well off the bone.
    const ZelVector3 vHelper = std::fabs(d.x) < 0.9f ? ZelVector3(1.0f, 0.0f, 0.0f) : ZelVector3(0.0f, 1.0f, 0.0f);
    const ZelVector3 a = Normalised(Cross(d, vHelper));
    const ZelVector3 b = Cross(d, a);
    const ZelVector3 vMiddle = bone.m_vStart + d * (0.2f * fLength);
    // Each corner goes this far along both a and b, which puts it about one radius from the axis.
    // For a radius of 2 that is 1.414 on each, and the diagonal of the two is 2.
    const float r = 0.707f * bone.m_fRadius;
    // The corners go round the ring in order, so corner i and its successor share a side. The loop
    // below relies on that order to close both pyramids.
    const ZelVector3 aCorners[4] = {vMiddle + a * r + b * r, vMiddle + a * r - b * r, vMiddle - a * r - b * r,
                                    vMiddle - a * r + b * r};
    const auto push = [&](const ZelVector3& v) { triangles.insert(triangles.end(), {v.x, v.y, v.z}); };
    // Each side gives one triangle to the start and one to the end, with p and q swapped so that
    // both face the same way. One bone adds 8 triangles, which is 72 floats.
    for (int i = 0; i < 4; ++i)
    {
        const ZelVector3& p = aCorners[i];
        const ZelVector3& q = aCorners[(i + 1) % 4];
        push(bone.m_vStart);
        push(q);
        push(p);
        push(bone.m_vEnd);
        push(p);
        push(q);
    }
}

// The wind direction packed into one value, three digits pairs per axis.
ZelVector3 DecodeWindDirection(float w)
{
    // Floor rounds down for negative numbers too, so the result stays from 0 up to 1 and each axis
    // below ends between -1 and 1.
    const auto frac = [](float x) { return x - std::floor(x); };
    // For w = 75.25 the fractions are 0.7525, 0.25 and 0, which gives x = 0.505, y = -0.5 and z =
    // -1. The vector is not brought to length 1, so its length affects the arrow DrawGuides builds
    // from it.
    return ZelVector3((frac(w * 0.01f) - 0.5f) * 2.0f, (frac(w) - 0.5f) * 2.0f, (frac(w * 100.0f) - 0.5f) * 2.0f);
}
} // namespace

// The node is held by reference and not owned, so it has to outlive this object. The skins are
// looked up from it anew in each pass, and none is kept between calls.
SpineDrawing::SpineDrawing(CSpineNode& node)
    : DefaultNodeDrawing(node)
    , m_node(node)
{
}

// --- geometry passes -----------------------------------------------------------------------------

void SpineDrawing::AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant,
                               RenderBatch* pBatch, RenderBatch* pSecond)
{
    // Passes outside these four add nothing here and go straight to the base class, also for a
    // removed node.
    const bool bOwnPass = ePass == GeometryPass::Branch || ePass == GeometryPass::Cap || ePass == GeometryPass::Frond ||
                          ePass == GeometryPass::LeafMesh;
    // Leaving here also skips the base class call at the end, which is what keeps the children out
    // of the pass.
    if (bOwnPass && IsRemovedFromDrawing(m_node))
        return;
    // The fronds go into just one of two passes, chosen by HasLeafStyleFronds. In the leaf mesh
    // pass nVariant counts from 1 while the option counts from 0, so a node with option 0 is drawn
    // for variant 1 and one with option 1 for variant 2.
    if (ePass == GeometryPass::Branch)
        AddBranchSkins(nMaterial, nLod, pBatch, pSecond);
    else if (ePass == GeometryPass::Cap)
        AddCapSkins(nMaterial, nLod, pBatch, pSecond);
    else if (ePass == GeometryPass::Frond && !m_node.HasLeafStyleFronds())
        AddFrondSkins(nMaterial, nLod, pBatch, pSecond);
    else if (ePass == GeometryPass::LeafMesh && m_node.HasLeafStyleFronds() &&
             nVariant == m_node.RecordValues().Option(CSpineNode::kWindGroupOption) + 1)
        AddFrondSkins(nMaterial, nLod, pBatch, pSecond);
    // This runs whether or not the node added skins of its own, so a material or level that does
    // not fit this node does not end the pass for the rest.
    DefaultNodeDrawing::AddGeometry(ePass, nLod, bRecurse, nMaterial, nVariant, pBatch, pSecond);
}

void SpineDrawing::AddBranchSkins(int nMaterial, int nLod, RenderBatch* pBatch, RenderBatch* pSecond)
{
    // The target may be null for a node the selection leaves out. It is tested only at the AddSkin
    // call, after the material has been flagged.
    RenderBatch* pTarget = TargetOf(m_node, pBatch, pSecond);
    // A material of -1 stands for no filter, and other values must equal the node's own branch
    // material. The level is tested for being negative before the cast, since a negative number
    // would turn into a huge index.
    if ((nMaterial == -1 || nMaterial == m_node.m_mesh.m_nBranchMaterial) && !IsHiddenWithGenerator(m_node) &&
        nLod >= 0 && static_cast<size_t>(nLod) < m_node.m_mesh.m_vLods.size())
    {
        // A node without a tree model has no asset library to report to. Its skins are still
        // added, only the flagging of the material is left out.
        CNodeTreeModel* pModel = m_node.GetTreeModel();
        AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
        SpineLod& lod = m_node.m_mesh.m_vLods[static_cast<size_t>(nLod)];
        // The unvisited slots of m_apParts are not looked at, so whatever they hold does not reach
        // the batch. A visited slot may still be empty and is then passed over.
        for (int p = 0; p < m_node.m_shape.VisitedPartCount(); ++p)
        {
            NodeSkin* pSkin = lod.m_apParts[p] ? lod.m_apParts[p]->m_pBranchSkin.get() : nullptr;
            if (!HasVertices(pSkin))
                continue;
            // The material is flagged before the target is tested, so it counts as used even when
            // the selection keeps the skin out of the batches. It takes a skin with vertices to
            // get this far.
            if (pAssets != nullptr)
                pAssets->FlagMaterialUse(m_node.m_mesh.m_nBranchMaterial, true, false, false);
            if (pTarget != nullptr)
                pTarget->AddSkin(m_node.GetHostServices(), *pSkin, false, false);
        }
    }
}

// The filter is that of AddBranchSkins with the cap material in its place. No material use is
// flagged here; instead the shading bit is set on each cap.
void SpineDrawing::AddCapSkins(int nMaterial, int nLod, RenderBatch* pBatch, RenderBatch* pSecond)
{
    if ((nMaterial == -1 || nMaterial == m_node.m_mesh.m_nCapMaterial) && !IsHiddenWithGenerator(m_node) && nLod >= 0 &&
        static_cast<size_t>(nLod) < m_node.m_mesh.m_vLods.size())
    {
        RenderBatch* pTarget = TargetOf(m_node, pBatch, pSecond);
        const uint32_t uiDrawFlags = DrawFlagsOf(m_node);
        SpineLod& lod = m_node.m_mesh.m_vLods[static_cast<size_t>(nLod)];
        for (int p = 0; p < m_node.m_shape.VisitedPartCount(); ++p)
        {
            SpinePart* pPart = lod.m_apParts[p].get();
            // The cap holds its skin by value, so this pointer is good only as long as the part
            // keeps the cap.
            NodeSkin* pSkin = pPart != nullptr && pPart->m_pCap ? &pPart->m_pCap->m_sSkin : nullptr;
            if (!HasVertices(pSkin))
                continue;
            // The flag has to be set before AddSkin, so that the batch is handed a skin already
            // marked for this pass. It is written even when there is no target.
            MarkShading(*pSkin, uiDrawFlags);
            if (pTarget != nullptr)
                pTarget->AddSkin(m_node.GetHostServices(), *pSkin, false, false);
        }
    }
}

void SpineDrawing::AddFrondSkins(int nMaterial, int nLod, RenderBatch* pBatch, RenderBatch* pSecond)
{
    // This one method serves both the ordinary and the leaf-style frond pass. AddGeometry has
    // already decided which of them applies, so only material, visibility and level are left to
    // test.
    if ((nMaterial != -1 && nMaterial != m_node.m_mesh.m_nFrondMaterial) || IsHiddenWithGenerator(m_node) || nLod < 0 ||
        static_cast<size_t>(nLod) >= m_node.m_mesh.m_vLods.size())
        return;
    RenderBatch* pTarget = TargetOf(m_node, pBatch, pSecond);
    const uint32_t uiDrawFlags = DrawFlagsOf(m_node);
    SpineLod& lod = m_node.m_mesh.m_vLods[static_cast<size_t>(nLod)];
    for (int p = 0; p < m_node.m_shape.VisitedPartCount(); ++p)
    {
        // An empty slot becomes a null skin, which the HasVertices test below drops together with
        // skins that hold nothing.
        NodeSkin* pSkin = lod.m_apParts[p] ? DrawnFrondSkin(*lod.m_apParts[p]) : nullptr;
        if (!HasVertices(pSkin))
            continue;
        MarkShading(*pSkin, uiDrawFlags);
        if (pTarget != nullptr)
            pTarget->AddSkin(m_node.GetHostServices(), *pSkin, false, false);
    }
}

// --- spine lines ---------------------------------------------------------------------------------

void SpineDrawing::AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst,
                                       ZelImmediateModeBuffer* pSecond, bool bLevelLimit, bool bIncludeUnselected)
{
    if (IsRemovedFromDrawing(m_node))
        return;
    const bool bSelected = IsSelectedWithGenerator(m_node);
    const CNodeGenerator* pGenerator = m_node.GetGenerator();
    // With the limit on, level 2 is drawn and level 3 is not. A node without a generator has no
    // level to compare and is left out as well.
    const bool bLevelShown = !bLevelLimit || (pGenerator != nullptr && pGenerator->GetLevel() <= kLineLevelLimit);
    if (pFirst != nullptr && (bSelected || bIncludeUnselected) && bLevelShown && !IsHiddenWithGenerator(m_node) &&
        nLod >= 0 && static_cast<size_t>(nLod) < m_node.m_mesh.m_vLods.size())
    {
        // The alpha handed on with each point carries the state: 0.21 for selected and edited,
        // 0.11 for selected only, 0 for unselected. An edited node that is not selected gets 0.
        const float fAlpha = bSelected ? (m_node.Flags().IsEdited() ? 0.21f : 0.11f) : 0.0f;
        ZelImmediateModeBuffer& buffer = *pFirst;
        const auto emit = [&](const SpineVertex& point) {
            EmitSelectionPoint(buffer, fAlpha, point.m_vPosition, point.m_afWind);
        };
        const SpineLod& lod = m_node.m_mesh.m_vLods[static_cast<size_t>(nLod)];
        for (int p = 0; p < m_node.m_shape.VisitedPartCount(); ++p)
        {
            if (!lod.m_apParts[p])
                continue;
            const std::vector<SpineVertex>& spine = lod.m_apParts[p]->m_vSpine;
            // The points go out in pairs, one pair per segment, so inner points are sent twice: a
            // spine of 4 points gives 3 segments and 6 points. Comparing i + 1 instead of size - 1
            // keeps an empty spine from wrapping round to a huge count.
            for (size_t i = 0; i + 1 < spine.size(); ++i)
            {
                emit(spine[i]);
                emit(spine[i + 1]);
            }
        }
    }
    // Here the base class is called only on request, while AddGeometry hands bRecurse on and
    // leaves the decision to it.
    if (bRecurse)
        DefaultNodeDrawing::AddSelectionOverlay(bRecurse, nLod, pFirst, pSecond, bLevelLimit, bIncludeUnselected);
}

// --- render batches ------------------------------------------------------------------------------

void SpineDrawing::AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                       bool bSelectedOnly)
{
    if (IsRemovedFromDrawing(m_node))
        return;
    // One column adds the node: its number picks it, so no two workers touch
    // its skins.
    const int nColumns = std::max(nThreadCount, 1);
    // The second remainder brings negative seeds into range. Seed -3 with 4 columns gives -3, then
    // 1, so worker 1 adds the node; a plain remainder would match no worker and the node would be
    // missing.
    const bool bOwnColumn = ((m_node.m_iNodeSeed % nColumns) + nColumns) % nColumns == nThread;
    if (pModel != nullptr && bOwnColumn && nLod >= 0 && static_cast<size_t>(nLod) < m_node.m_mesh.m_vLods.size() &&
        !IsHiddenWithGenerator(m_node) && (!bSelectedOnly || IsSelectedWithGenerator(m_node)))
    {
        const bool bShading = (DrawFlagsOf(m_node) & NodeDrawTable::kFlagsRenderStyle) == 0;
        float afAo[4];
        // The four values are read once per node and shared by its skins through the lambda below.
        m_node.GetOcclusionPass().GetOcclusionParameters(afAo[0], afAo[1], afAo[2], afAo[3]);
        // Option 0 selects the first leaf-style group, and any other value the second.
        const int nFrondKind = !m_node.HasLeafStyleFronds()                             ? kKindFrond
                               : m_node.RecordValues().Option(CSpineNode::kWindGroupOption) == 0 ? kKindLeafStyleGroup1
                                                                                        : kKindLeafStyleGroup2;
        // Absent skins are dropped here, so the calls below can pass pointers without testing
        // them.
        const auto add = [&](int nKind, int nMaterial, NodeSkin* pSkin) {
            if (pSkin == nullptr)
                return;
            // A run for selected nodes only leaves the render info of the skins as it is and just
            // adds them.
            if (!bSelectedOnly)
                pSkin->SetRenderInfo(bShading, afAo[0], afAo[1], afAo[2], afAo[3], m_node.GetBounds(), false);
            pModel->AddToRenderBatch(nKind, nLod, nThread, static_cast<uint32_t>(nMaterial), pSkin,
                                     static_cast<int>(pSkin->GetTriangleCount()),
                                     static_cast<int>(pSkin->GetVertexCount()));
        };
        SpineLod& lod = m_node.m_mesh.m_vLods[static_cast<size_t>(nLod)];
        for (int p = 0; p < m_node.m_shape.VisitedPartCount(); ++p)
        {
            SpinePart* pPart = lod.m_apParts[p].get();
            if (pPart == nullptr)
                continue;
            add(kKindBranch, m_node.m_mesh.m_nBranchMaterial, pPart->m_pBranchSkin.get());
            if (pPart->m_pCap)
                add(kKindCap, m_node.m_mesh.m_nCapMaterial, &pPart->m_pCap->m_sSkin);
            add(nFrondKind, m_node.m_mesh.m_nFrondMaterial,
                pPart->m_pFrondMeshSkin ? pPart->m_pFrondMeshSkin.get() : pPart->m_pFrondSkin.get());
        }
    }
    // This stands outside the column test, so the base class gets the call in each worker, also
    // where a different worker adds this node.
    DefaultNodeDrawing::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
}

// --- the node's own drawing ----------------------------------------------------------------------

void SpineDrawing::PrepareGeometryCategory(int nCategory, int nLod)
{
    NodeDrawModel* pDraw = DrawModelOf(m_node);
    if (pDraw == nullptr || nLod < 0 || static_cast<size_t>(nLod) >= m_node.m_mesh.m_vLods.size())
        return;
    const SpineLod& lod = m_node.m_mesh.m_vLods[static_cast<size_t>(nLod)];
    const SpinePart* pMain = lod.m_apParts[0].get();
    // Takes a test for one part and applies it to the two fork parts. They count only while the
    // node is bifurcated, so parts left in those slots otherwise do not cause a binding.
    const auto forkHas = [&](auto has) {
        return m_node.m_shape.IsBifurcated() &&
               ((lod.m_apParts[1] && has(*lod.m_apParts[1])) || (lod.m_apParts[2] && has(*lod.m_apParts[2])));
    };
    const auto hasCap = [](const SpinePart& part) { return part.m_pCap != nullptr; };
    const auto hasFrondSkin = [](const SpinePart& part) { return part.m_pFrondSkin != nullptr; };
    switch (nCategory)
    {
        case kKindBranch:
            // Only the main part is asked here; a branch skin on a fork alone binds nothing.
            if (pMain != nullptr && pMain->m_pBranchSkin)
                pDraw->BindMaterial(CSpineNode::kMaterialsBranch, m_node.m_mesh.m_nBranchMaterial);
            break;
        case kKindCap:
            if ((pMain != nullptr && hasCap(*pMain)) || forkHas(hasCap))
                pDraw->BindMaterial(CSpineNode::kMaterialsCap, m_node.m_mesh.m_nCapMaterial);
            break;
        case kKindFrond:
            // A fork's mesh fronds count only through its frond strips.
            if ((pMain != nullptr && (pMain->m_pFrondSkin || pMain->m_pFrondMeshSkin)) || forkHas(hasFrondSkin))
                pDraw->BindMaterial(CSpineNode::kMaterialsFrond, m_node.m_mesh.m_nFrondMaterial);
            break;
        default:
            break;
    }
}

void SpineDrawing::BindIconTexture(const GeneratorProperties& properties, CNodeGenerator* pGenerator)
{
    // A list that is too short and an empty entry both read as switched off, so the icon choice
    // works on incomplete property lists too.
    const auto flag = [&](int nIndex) {
        return static_cast<size_t>(nIndex) < properties.size() && properties[static_cast<size_t>(nIndex)] != nullptr &&
               properties[static_cast<size_t>(nIndex)]->GetBool();
    };
    const char* pPath =
        SpineGeneratorIcons::Choose(flag(CSpineNode::kGeometryTypesBranch), flag(CSpineNode::kGeometryTypesFrond),
                                    flag(CSpineNode::kLeafStyleFronds));
    // Without a binder for the current drawing nothing is bound, and the path chosen above goes
    // unused.
    if (GeneratorIconBinder* pBinder = GeneratorIconBinder::ForDrawing())
        pBinder->BindIconOrDefault(CNodeTreeModel::HostServicesOf(pGenerator), pPath);
}

// --- overlays ------------------------------------------------------------------------------------

void SpineDrawing::DrawOverlays(bool bDrawLit, int nLod)
{
    if (IsRemovedFromDrawing(m_node))
        return;
    // The test for an empty level list is needed even though bValidLod checks the index:
    // DrawGuides reads level 0 whatever nLod is.
    if (!IsHiddenWithGenerator(m_node) && !m_node.m_mesh.m_vLods.empty())
    {
        const uint32_t uiFlags = DrawFlagsOf(m_node);
        const bool bSelected = IsSelectedWithGenerator(m_node);
        const bool bValidLod = nLod >= 0 && static_cast<size_t>(nLod) < m_node.m_mesh.m_vLods.size();
        // Vertex frames and guides are for selected nodes. Bones are drawn for unselected ones
        // too, in another colour.
        if ((uiFlags & NodeDrawTable::kFlagNormals) != 0 && bValidLod && bSelected)
            DrawVertexFrames(m_node.m_mesh.m_vLods[static_cast<size_t>(nLod)]);
        if ((uiFlags & NodeDrawTable::kFlagBones) != 0 && bValidLod)
            DrawBones(m_node.m_mesh.m_vLods[static_cast<size_t>(nLod)], bDrawLit, bSelected);
        // An invalid level does not suppress the guides. DrawGuides gets null and leaves out only
        // the wind arrow, the one guide taken from the drawn level.
        if ((uiFlags & NodeDrawTable::kFlagHints) != 0 && bSelected)
            DrawGuides(bValidLod ? &m_node.m_mesh.m_vLods[static_cast<size_t>(nLod)] : nullptr);
    }
    // The node's own overlays are drawn on both kinds of call, but the base class takes part only
    // in the lit one.
    if (bDrawLit)
        DefaultNodeDrawing::DrawOverlays(bDrawLit, nLod);
}

void SpineDrawing::DrawVertexFrames(const SpineLod& lod) const
{
    SkinFrameRenderer* pRenderer = SkinFrameRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;
    // Frond frames are sized by the node's bounds and not by the radius as for branch and cap:
    // bounds of 10 x 4 x 6 give a length of 2.
    const float fFrondLength = 0.2f * LargestExtent(m_node.GetBounds());
    for (int p = 0; p < m_node.m_shape.VisitedPartCount(); ++p)
    {
        SpinePart* pPart = lod.m_apParts[p].get();
        if (pPart == nullptr)
            continue;
        if (pPart->m_pBranchSkin)
            pRenderer->DrawVertexFrames(*pPart->m_pBranchSkin, m_node.m_shape.m_fStartRadius);
        if (pPart->m_pCap)
            pRenderer->DrawVertexFrames(pPart->m_pCap->m_sSkin, m_node.m_shape.m_fStartRadius);
        if (const NodeSkin* pFrond = DrawnFrondSkin(*pPart))
            pRenderer->DrawVertexFrames(*pFrond, fFrondLength);
    }
}

void SpineDrawing::DrawBones(const SpineLod& lod, bool bLit, bool bSelected) const
{
    // The bones of all visited parts go into one triangle list, so the node needs one draw call
    // and has one colour.
    SpineOverlayRenderer::Bones bones;
    for (int p = 0; p < m_node.m_shape.VisitedPartCount(); ++p)
    {
        if (!lod.m_apParts[p])
            continue;
        for (const Bone& bone : lod.m_apParts[p]->m_vBones)
            AppendBonePyramids(bone, bones.m_vTriangles);
    }
    if (bones.m_vTriangles.empty())
        return;
    bones.m_bLit = bLit;
    bones.m_color = bSelected ? ZelRgba(0.0f, 1.0f, 1.0f, 1.0f) : ZelRgba(0.5f, 0.5f, 0.5f, 1.0f);
    if (SpineOverlayRenderer* pRenderer = SpineOverlayRenderer::ForDrawing())
        pRenderer->DrawBones(bones);
}

void SpineDrawing::DrawGuides(const SpineLod* pLod) const
{
    SpineOverlayRenderer::Guides guides;
    // Weld point and weld ring come from level 0 whichever level is drawn. The caller must make
    // sure that this level exists.
    const SpinePart* pMain0 = m_node.m_mesh.m_vLods[0].m_apParts[0].get();
    // The spine length is a divisor below, so a spine without length gets no weld point.
    if (m_node.RecordValues().Bool(CSpineNode::kWeldingEnabled) && m_node.m_shape.m_fSpineLength > 0.0f && pMain0 != nullptr)
    {
        // In growth mode the weld lies on the grown part of the spine.
        float fGrowth = 1.0f;
        if (m_node.m_shape.IsGrowthMode() && pMain0->m_fLength > 0.0f)
            fGrowth = pMain0->m_fGrownLength / pMain0->m_fLength;
        // The position is a share of the full length. A weld at 2 on a spine of 10 gives 0.2; if
        // only half the spine has grown, fGrowth is 0.5 and the point lies at 0.1.
        const float fX = m_node.m_mesh.m_fWeldDistance / m_node.m_shape.m_fSpineLength * fGrowth;
        const SpineVertex* pLater = nullptr;
        const SpineVertex* pEarlier = nullptr;
        float fFraction = 0.0f;
        int nLater = 0;
        int nEarlier = 0;
        const SpineSegmentSearch search = m_node.SegmentSearch();
        // The two points and the fraction are used only when the search succeeds; until then the
        // pointers are null.
        if (search.FindSegment(fX, pLater, pEarlier, fFraction, nullptr, search.ChoosePart(fX, m_node.m_uiSeedId), nLater,
                               nEarlier, false))
        {
            guides.m_bWeldPoint = true;
            guides.m_vWeldPoint = Lerp(pEarlier->m_vPosition, pLater->m_vPosition, fFraction);
        }
    }
    if (m_node.m_shape.IsGrowthMode() && pMain0 != nullptr && pMain0->m_pBranchSkin)
    {
        const int32_t r = m_node.m_mesh.m_vLods[0].m_nWeldSamples;
        const NodeSkin& skin = *pMain0->m_pBranchSkin;
        // The stored sample index may be negative or lie past the end of the spine, and then no
        // ring is drawn.
        if (r >= 0 && static_cast<size_t>(r) < pMain0->m_vSpine.size())
        {
            const SpineVertex& point = pMain0->m_vSpine[static_cast<size_t>(r)];
            for (int32_t j = 0; j < point.m_nRingVertexCount; ++j)
            {
                // The index is added up in 64 bits and checked against the vertex count, so ring
                // data that does not fit the skin cannot cause a read outside it.
                const int64_t v = static_cast<int64_t>(point.m_nFirstRingVertex) + j;
                if (v >= 0 && v < skin.GetVertexCount())
                    guides.m_vWeldRing.push_back(ZelVector3::Load(skin.GetVertices()[v].m_afPosition));
            }
        }
    }
    // Each part of the skeleton becomes a strip of its own, so no line joins the end of one to the
    // start of the next. Empty parts add no strip.
    for (const std::unique_ptr<std::vector<SpineVertex>>& pPart : m_node.m_shape.m_apSkeleton)
    {
        if (!pPart || pPart->empty())
            continue;
        std::vector<ZelVector3>& strip = guides.m_vSkeleton.emplace_back();
        strip.reserve(pPart->size());
        for (const SpineVertex& point : *pPart)
            strip.push_back(point.m_vPosition);
    }
    const SpinePart* pMain = pLod != nullptr ? pLod->m_apParts[0].get() : nullptr;
    if (pMain != nullptr && pMain->m_pBranchSkin && !pMain->m_vSpine.empty() && m_node.m_mesh.m_nWindLevel > 0)
    {
        // The arrow starts at the middle sample of the drawn level: with 9 points that is index 4.
        const SpineVertex& middle = pMain->m_vSpine[pMain->m_vSpine.size() / 2];
        // Level 1 reads slot 1 and all higher levels read slot 3. Level 0 has been ruled out by
        // the condition above.
        const float w = m_node.m_mesh.m_afWindData[m_node.m_mesh.m_nWindLevel == 1 ? 1 : 3];
        guides.m_bWind = true;
        guides.m_vWindFrom = middle.m_vPosition;
        guides.m_vWindTo = middle.m_vPosition + DecodeWindDirection(w) * (0.1f * LargestExtent(m_node.GetBounds()));
    }
    if (SpineOverlayRenderer* pRenderer = SpineOverlayRenderer::ForDrawing())
        pRenderer->DrawGuides(guides);
}

// The overlays the tree model draws after its render batches: the selection
// highlight, the hover outline, the node guides and the billboard plane.

#include "model/TreeOverlays.h"

#include "model/TreeModel.h"

#include "HostServices.h"
#include "generation/CGenerator.h"
#include "model/BillboardPlane.h"
#include "model/BoxBrackets.h"
#include "model/FrameView.h"
#include "model/TreeViewState.h"
#include "node/CNode.h"
#include "node/NodeDrawTable.h"
#include "node/OverlayRenderer.h"
#include "nodes/start/StartNode.h"

namespace
{
// The render mode in which SetOverlayColor ignores the colour it is given and uses kOverdrawColor.
const int kOverdrawMode = 6;
const int kSpaceBar = 32;
const int kDiffuseRegister = 31;
const int kColorRegister = 60;
const int kGuideAlphaRegister = 40;
const uint32_t kFrameBit = 0x40u;
// Styles 1 and 2 share the renderer's outline pass and differ only in its first argument; style 4
// draws brackets from the bounds alone. Any other value draws no highlight.
const int kStyleOutline = 1;
const int kStyleWireframe = 2;
const int kStyleBox = 4;
const ZelRgba kOutlineColor(0.5f, 1.0f, 0.75f, 1.0f);
const ZelRgba kBracketColor(0.0f, 1.0f, 1.0f, 1.0f);
const ZelRgba kGuideColor(0.0f, 1.0f, 1.0f, 1.0f);
const ZelRgba kNavigationGuideColor(0.0f, 0.0f, 0.0f, 0.5f);
const ZelRgba kHoverColor(1.0f, 1.0f, 1.0f, 1.0f);
const ZelRgba kComputeFocusColor(1.0f, 0.5f, 0.0f, 1.0f);
const ZelRgba kOverdrawColor(1.0f, 0.0f, 0.0f, 0.05f);
const ZelRgba kBillboardColor(0.8f, 0.8f, 0.6f, 1.0f);

// The kind's hand-drawn trait decides, not the node's class; null counts as no branch.
bool IsBranchNode(const CNode* pNode)
{
    return pNode != nullptr && pNode->GetKindTraits().m_bSupportsHandDrawn;
}

bool IsSpaceBarDown(HostViewState& host)
{
    return host.IsKeyDown(kSpaceBar);
}

// Without an active tree window there is no focus pick, so the hover outline keeps its plain
// colour.
int FocusPickMode(HostViewState& host)
{
    const TreeViewState* pWindow = TreeViewState::Active(host);
    return pWindow != nullptr ? pWindow->GetFocusPickMode() : HoverOutline::kFocusPickNone;
}
} // namespace

TreeOverlays::TreeOverlays(CTreeModel& model) : m_model(model) {}

// The colour goes both to the shader register and to the overlay renderer, so that draws with and
// without a bound program agree. In mode 6 a request for white (1, 1, 1, 1) ends as (1, 0, 0,
// 0.05) in both places.
void TreeOverlays::SetOverlayColor(const ZelRgba& color)
{
    const ZelRgba drawn = m_model.GetDrawState().GetRenderMode() == kOverdrawMode ? kOverdrawColor : color;
    m_model.GetBatches().GetShaderManager().SetConstant4(kColorRegister, drawn.r, drawn.g, drawn.b, drawn.a);
    if (OverlayRenderer* pRenderer = OverlayRenderer::Get())
        pRenderer->SetColor(drawn);
}

// The shader state is read once, so the unbind always matches the bind. A category without a main
// program gets none bound, and its buffer then draws fixed-function.
void TreeOverlays::DrawWithSolidProgram(int nCategory, ZelImmediateModeBuffer& buffer, int nPrimitive)
{
    const bool bShaders = m_model.GetBatches().AreShadersInUse();
    if (bShaders)
        m_model.GetBatches().BindCategoryShader(nCategory, false, true, false);
    buffer.DrawIndexed(nPrimitive);
    if (bShaders)
        m_model.GetBatches().UnbindShader();
}

void TreeOverlays::DrawSelectionHighlight()
{
    if (m_model.GetDrawState().IsSelectionChangeMarked())
    {
        // The rebuild only adds to the selected batches, so they must be emptied first. This comes
        // before the highlighting check: a marked change is used up even while nothing is
        // highlighted, and the batches are current when highlighting is switched on.
        m_model.GetBatches().GetRenderBatches().ResetSelected();
        m_model.GetBatches().RebuildRenderBatches(m_model.GetLevelOfDetail().GetCurrentLod(), true);
        m_model.GetDrawState().ClearSelectionChange();
    }
    OverlayRenderer* pRenderer = OverlayRenderer::Get();
    if (!m_model.GetDrawState().IsHighlighting() || pRenderer == nullptr)
        return;
    if (m_model.GetDrawState().GetSelectionStyle() == kStyleBox)
    {
        // The selected batches of this style hold only the bounds of the
        // selection, gathered with the statistics.
        DrawBoxBrackets(m_model.GetSceneDrawing().GetDrawStatistics().m_selection.m_bounds, kBracketColor, 2.0f);
        return;
    }
    if (m_model.GetDrawState().GetSelectionStyle() != kStyleOutline &&
        m_model.GetDrawState().GetSelectionStyle() != kStyleWireframe)
        return;

    TreeRenderBatches& batches = m_model.GetBatches();
    CShaderManager& shaders = batches.GetShaderManager();
    const bool bShaders = batches.AreShadersInUse();
    auto fnColor = [this, &shaders, bShaders]() {
        SetOverlayColor(kOutlineColor);
        if (bShaders)
            shaders.SetConstant4(kDiffuseRegister, kOutlineColor.r, kOutlineColor.g, kOutlineColor.b, kOutlineColor.a);
    };
    // The highlight's own colour: the selected batches' default would paint
    // over it.
    auto fnDraw = [&batches]() {
        // Drawing the selected batches starts by setting its own draw colour, which is why the
        // outline colour is passed here as well as set in fnColor.
        batches.DrawSelectedBatches(kOutlineColor);
        // The last batch drawn leaves its program bound; it must not reach what the renderer draws
        // next.
        batches.UnbindShaderIfUsed();
    };
    pRenderer->DrawSelectionOutline(m_model.GetDrawState().GetSelectionStyle() == kStyleOutline, fnColor, fnDraw);
    // fnColor overwrote the diffuse register with the outline colour. The manager's stored diffuse
    // value goes back in, or later draws that read the register would take on the highlight's
    // colour.
    shaders.SetConstantVec4(kDiffuseRegister, shaders.m_afDiffuse);
}

void TreeOverlays::DrawHoverOutline()
{
    ZelDisplayObject* pHover = m_model.GetHover().GetHoverObject();
    auto* pNode = CNode::FromObject(pHover);
    auto* pGenerator = dynamic_cast<CGenerator*>(pHover);
    const bool bSpaceBar = IsSpaceBarDown(m_model.GetHostServices());
    if (pNode == nullptr && pGenerator == nullptr)
        return;
    // With the space bar held only branch nodes get an outline. Leaving here keeps the hover mark
    // set, so the nodes are still collected at the first draw after the key is released.
    if (pNode != nullptr && bSpaceBar && !IsBranchNode(pNode))
        return;
    const int nFocusPick = FocusPickMode(m_model.GetHostServices());
    // Nodes and buffers are gathered only when the hover is marked. A hovered generator never
    // refills them, so the geometry of the last node collected is drawn again.
    if (m_model.GetHover().IsHoverDirty() && pNode != nullptr)
    {
        m_vHoverNodes.clear();
        HoverOutline::CollectNodes(*pNode, m_model.IsNodeEditingMode(), bSpaceBar, nFocusPick, m_vHoverNodes);
        m_hoverOutline.Fill(m_vHoverNodes, m_model.GetLevelOfDetail().GetCurrentLod());
    }
    m_model.GetHover().ClearHoverDirty();
    // Kept in a member because the colour callback and GetHoverColor both read it; it is updated
    // even when there is no renderer to draw with.
    m_hoverColor = nFocusPick == HoverOutline::kFocusPickCompute ? kComputeFocusColor : kHoverColor;
    OverlayRenderer* pRenderer = OverlayRenderer::Get();
    if (pRenderer == nullptr)
        return;
    pRenderer->DrawHoverOutline([this]() { SetOverlayColor(m_hoverColor); }, [this]() { DrawCategoryBuffers(); });
}

void TreeOverlays::DrawCategoryBuffers()
{
    const auto primitive = [](bool bQuads) {
        return bQuads ? NodeDrawTable::kPrimitiveQuads : NodeDrawTable::kPrimitiveTriangles;
    };
    // This holds a primitive, not a flag. The one leaf setting also decides how fronds, leaf
    // meshes and the zone's solid part are drawn.
    const int nQuadLeaves = primitive(m_model.GetRootSettings().IsQuadLeaves());
    const auto solid = [this](int nCategory) -> ZelImmediateModeBuffer& {
        return m_hoverOutline.Buffers(nCategory).Solid();
    };
    // One draw flag shows both categories, but each has its own quad setting: with quad branches
    // and no quad subdivision, category 0 draws quads and category 1 triangles.
    if ((m_model.GetDrawState().GetDrawFlags() & NodeDrawTable::kFlagBranches) != 0)
    {
        DrawWithSolidProgram(0, solid(0), primitive(m_model.GetRootSettings().IsQuadBranches()));
        DrawWithSolidProgram(1, solid(1), primitive(m_model.GetRootSettings().IsQuadSubdivision()));
    }
    if ((m_model.GetDrawState().GetDrawFlags() & NodeDrawTable::kFlagFronds) != 0)
        DrawWithSolidProgram(4, solid(4), nQuadLeaves);
    if ((m_model.GetDrawState().GetDrawFlags() & NodeDrawTable::kFlagFacingLeaves) != 0)
    {
        DrawWithSolidProgram(5, solid(5), nQuadLeaves);
        DrawWithSolidProgram(7, solid(7), nQuadLeaves);
    }
    if ((m_model.GetDrawState().GetDrawFlags() & NodeDrawTable::kFlagLeafMeshes) != 0)
    {
        DrawWithSolidProgram(6, solid(6), nQuadLeaves);
        DrawWithSolidProgram(8, solid(8), nQuadLeaves);
    }
    if ((m_model.GetDrawState().GetDrawFlags() & NodeDrawTable::kFlagZones) != 0)
    {
        NodeDrawBuffers& zone = m_hoverOutline.Buffers(NodeDrawTable::kCategoryZone);
        DrawWithSolidProgram(NodeDrawTable::kCategoryZone, zone.Solid(), nQuadLeaves);
        // Switched on after the zone's solid part, so it holds for the zone's lines and points and
        // for the proxies drawn after them.
        if (OverlayRenderer* pRenderer = OverlayRenderer::Get())
            pRenderer->SetDepthWrites(true);
        DrawWithSolidProgram(NodeDrawTable::kCategoryZone, zone.Lines(), NodeDrawTable::kPrimitiveLines);
        DrawWithSolidProgram(NodeDrawTable::kCategoryZone, zone.Points(), NodeDrawTable::kPrimitivePoints);
    }
    if ((m_model.GetDrawState().GetDrawFlags() & NodeDrawTable::kFlagProxies) != 0)
        DrawWithSolidProgram(NodeDrawTable::kCategoryProxy, solid(NodeDrawTable::kCategoryProxy),
                             NodeDrawTable::kPrimitiveTriangles);
}

void TreeOverlays::MarkGuidesDirty()
{
    m_bGuidesDirty = true;
    m_bNavigationGuidesDirty = true;
}

void TreeOverlays::DrawNodeGuides()
{
    // While the frames are hidden the dirty marks stay, so a change made meanwhile is gathered
    // when they are shown again.
    if ((m_model.GetDrawState().GetDrawFlags() & kFrameBit) == 0)
        return;
    // Navigating in low-detail mode shows the simplified lines, gathered
    // into their own sets so that the frames stay for the still view.
    const bool bNavigation = m_model.GetDrawState().IsNavigationDegraded();
    NodeDrawBuffers* aSets = bNavigation ? m_aNavigationGuideBuffers : m_aGuideBuffers;
    // A reference, so that clearing it below settles only the kind being drawn; the other kind
    // keeps its own mark and geometry.
    bool& bDirty = bNavigation ? m_bNavigationGuidesDirty : m_bGuidesDirty;
    if (bDirty)
    {
        // Both sets are reset and finished even without a root node, so the guides of an earlier
        // tree do not linger.
        for (int i = 0; i < 2; ++i)
        {
            aSets[i].Solid().Reset();
            aSets[i].Lines().Reset();
            aSets[i].Points().Reset();
        }
        if (CStartNode* pRootNode = m_model.GetRootNode())
            pRootNode->GetDrawing().AddGuideGeometry(true, m_model.GetLevelOfDetail().GetCurrentLod(), &aSets[0],
                                                     &aSets[1], bNavigation, bNavigation);
        for (int i = 0; i < 2; ++i)
            aSets[i].Finish();
        bDirty = false;
    }
    OverlayRenderer* pRenderer = OverlayRenderer::Get();
    if (pRenderer == nullptr)
        return;
    const ZelRgba color = bNavigation ? kNavigationGuideColor : kGuideColor;
    // The colour is captured by reference, so the callback must run before this function returns.
    pRenderer->DrawGuides(color, [this, &color, aSets]() {
        SetOverlayColor(color);
        for (int i = 0; i < 2; ++i)
        {
            NodeDrawBuffers& set = aSets[i];
            DrawWithSolidProgram(0, set.Lines(), NodeDrawTable::kPrimitiveLines);
            DrawWithSolidProgram(0, set.Points(), NodeDrawTable::kPrimitivePoints);
            // The lower value covers only the set's solid buffer, which is drawn as lines here.
            // The 0.6 set afterwards is what the second set's lines and points draw with, and what
            // remains in the register at the end.
            m_model.GetBatches().GetShaderManager().SetConstantComponent(kGuideAlphaRegister, 1, 0.25f);
            DrawWithSolidProgram(0, set.Solid(), NodeDrawTable::kPrimitiveLines);
            m_model.GetBatches().GetShaderManager().SetConstantComponent(kGuideAlphaRegister, 1, 0.6f);
            m_model.GetCompute().UploadWindConstants(true);
        }
    });
}

void TreeOverlays::DrawBillboardPlane(const FrameView& view)
{
    BillboardPlane::Inputs inputs;
    inputs.m_nLodPreviewStyle = m_model.GetRootSettings().GetLodPreviewStyle();
    inputs.m_fBillboardStart = m_model.GetRootSettings().GetBillboardStart();
    inputs.m_fBillboardEnd = m_model.GetRootSettings().GetBillboardEnd();
    inputs.m_fCameraDistance = m_model.GetLevelOfDetail().GetCameraDistance();
    inputs.m_vCameraDirection = ZelVector3::Load(view.m_afCameraDirection);
    inputs.m_vCameraRight = ZelVector3::Load(view.m_afCameraRight);
    inputs.m_bounds = m_model.GetBounds();
    BillboardPlane plane;
    OverlayRenderer* pRenderer = OverlayRenderer::Get();
    // Build decides from the preview style, the billboard range and the camera distance whether
    // there is a plane at all; the corners and the fade are read only after it succeeds.
    if (!plane.Build(inputs) || pRenderer == nullptr)
        return;
    ZelRgba color = kBillboardColor;
    // The fade replaces the constant's alpha of 1: a fade of 0.3 draws the loop in (0.8, 0.8, 0.6,
    // 0.3).
    color.a = plane.m_fFade;
    pRenderer->DrawLineLoop(plane.m_avCorners, 4, color);
}

// The root node's guide lines of the ground disc for the helper and
// selection drawing; its render passes are in StartDrawing.cpp.

#include "nodes/start/StartNode.h"

#include "ZelDisplayObject.h"
#include "HostServices.h"
#include "node/CNodeGenerator.h"
#include "node/NodeDrawBuffers.h"
#include "node/NodeDrawQueries.h"
#include "node/RenderBatch.h"
#include "nodes/GroundDiscGuide.h"

#include <memory>

namespace
{
// The radius comes from the last ComputeSkeleton with the size scalar applied, while the sink is
// the plain record value.
void AppendGuide(const CStartNode& node, float fSink, float fAlpha, NodeDrawBuffers& buffers)
{
    GroundDiscGuide::Append(node.m_fRadius, fSink, fAlpha, buffers.Lines(), buffers.Points());
}
} // namespace

bool CStartNode::IsGuideSkipped() const
{
    // The test for exactly 0 matches ComputeSkeleton, which builds no disc for that radius.
    return IsRemovedFromDrawing(*this) || IsHiddenWithGenerator(*this) || m_fRadius == 0.0f;
}

bool CStartNode::IsSelectedOrGeneratorSelected() const
{
    return IsSelectedWithGenerator(*this);
}

// An alpha of 0 does not stop the drawing: DrawHelperLines still appends the guide of an
// unselected node when it has no separate selection buffer.
float CStartNode::GuideAlpha() const
{
    if (!IsSelectedOrGeneratorSelected())
        return 0.0f;
    return Flags().IsEdited() ? 0.21f : 0.11f;
}

void CStartNode::DrawHelperLines(bool bFirstPass, int nLod, NodeDrawBuffers* pBuffers, NodeDrawBuffers* pSelected)
{
    if (!IsGuideSkipped())
    {
        NodeDrawBuffers* pTarget = pBuffers;
        // With a selection buffer, an unselected node appends no guide, an edited one goes to the
        // selection buffer and one that is merely selected stays in the normal buffer.
        if (pSelected != nullptr)
        {
            if (!IsSelectedOrGeneratorSelected())
                pTarget = nullptr;
            else if (Flags().IsEdited())
                pTarget = pSelected;
        }
        if (pTarget != nullptr)
            AppendGuide(*this, RecordFloat(kShapeSink), GuideAlpha(), *pTarget);
    }
    // Reached even when the guide was skipped, so the node's geometry does not depend on the disc
    // being visible.
    if (!bFirstPass || pBuffers == nullptr)
        return;
    RenderBatch first(&pBuffers->Solid());
    first.SetGuideBuffers(&pBuffers->Lines(), &pBuffers->Points());
    std::unique_ptr<RenderBatch> pSecond;
    if (pSelected != nullptr)
    {
        pSecond = std::make_unique<RenderBatch>(&pSelected->Solid());
        pSecond->SetGuideBuffers(&pSelected->Lines(), &pSelected->Points());
    }
    // The qualified call runs the DefaultNodeDrawing version even if m_drawing's own class
    // overrides it.
    m_drawing.DefaultNodeDrawing::AddGeometry(GeometryPass::Zone, nLod, true, -1, 0, &first, pSecond.get());
}

void CStartNode::DrawSelectedHelperLines(bool bFirstPass, int nLod, NodeDrawBuffers* pBuffers, bool bForce,
                                         bool bSkip)
{
    if (pBuffers == nullptr)
        return;
    // bSkip wins over bForce. Forcing brings in an unselected node, but GuideAlpha still gives it
    // 0.
    if (!bSkip && !IsGuideSkipped() && (IsSelectedOrGeneratorSelected() || bForce))
    {
        HostServices& host = GetHostServices();
        if (!host.HideGuides())
            AppendGuide(*this, RecordFloat(kShapeSink), GuideAlpha(), *pBuffers);
    }
    // Hidden guides suppress the disc above, not this overlay, which receives both switches and
    // decides for itself.
    if (bFirstPass)
        m_drawing.DefaultNodeDrawing::AddSelectionOverlay(true, nLod, &pBuffers->Lines(), &pBuffers->Points(), bSkip,
                                                          bForce);
}

/*
 * Draws facing leaf cards by turning a copy of their vertices on the CPU and handing it to the
 * renderer with the batch's own indices. The frame, level fraction and scratch buffer are shared
 * by all calls, so SetFrame must run before the batches of each view, or they face the previous
 * one.
 */
#include "model/FacingCardPass.h"

#include "HostServices.h"
#include "node/NodeSkinVertex.h"
#include "node/RenderBatch.h"
#include "node/RenderBatchRenderer.h"

#include <climits>
#include <vector>

namespace
{
FacingCardFrame s_frame;
float s_fLodFraction = 0.0f;
// Refilled every draw; grown, never shrunk, so a steady view allocates nothing.
std::vector<NodeSkinVertex> s_vTurned;
} // namespace

void FacingCardPass::SetFrame(const FacingCardFrame& frame, float fLodFraction)
{
    s_frame = frame;
    s_fLodFraction = fLodFraction;
}

void FacingCardPass::Draw(RenderBatch& batch, HostServices& host)
{
    const std::size_t nVertices = batch.GetVertexCount();
    if (nVertices == 0 || batch.GetIndexCount() == 0)
        return;
    RenderBatchRenderer* pRenderer = RenderBatchRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;
    // The draw call takes its count as an int, so a larger list could not be passed on whole.
    if (batch.GetIndices().size() > static_cast<std::size_t>(INT_MAX))
    {
        ZelPrintf(&host, "<error> Render batch of %zu indices is too large to draw.\n", batch.GetIndices().size());
        return;
    }
    if (s_vTurned.size() < nVertices)
        s_vTurned.resize(nVertices);
    // The raw bytes are read as NodeSkinVertex, so only batches in that vertex layout may come
    // here. Entries past nVertices may be left over from a larger batch.
    s_frame.Face(reinterpret_cast<const NodeSkinVertex*>(batch.GetVertexBytes()), nVertices, s_fLodFraction,
                 s_vTurned.data());
    RenderBatchRenderer::DrawCall call;
    // The pointers lead into the scratch buffer and the batch; the next Draw overwrites the
    // former.
    call.m_pVertices = s_vTurned.data();
    call.m_puiIndices = batch.GetIndices().data();
    call.m_nMode = batch.IsLines() ? RenderBatch::kModeLines : batch.GetPrimitive();
    call.m_nCount = static_cast<int>(batch.GetIndices().size());
    pRenderer->Draw(call);
}

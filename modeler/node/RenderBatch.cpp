/*
 * Gathers skins into one index list and one vertex array, then draws them with a single call.
 * AddSkin checks a skin, reserves room, and only then appends, shifting the skin's indices past
 * the vertices already held. Upload copies both arrays into buffer objects and marks them current;
 * AddSkin and Reset clear that mark, so Draw falls back to the arrays until the next good upload.
 * AccountSkin feeds only the counts and bounds, and a batch made over an immediate-mode buffer
 * forwards its skins and stores none of their data.
 */
#include "node/RenderBatch.h"

#include "HostServices.h"
#include "node/NodeSkin.h"
#include "node/NodeSkinVertex.h"
#include "node/RenderBatchRenderer.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>

// Vertex numbers come from dividing byte counts by kVertexSize, so a record of another size would
// shift every index added after the first skin.
static_assert(sizeof(NodeSkinVertex) == RenderBatch::kVertexSize, "batches copy whole skin vertices");

const RenderBatch::Attribute RenderBatch::s_aAttributes[kNumAttributes] = {
    {0, 4, offsetof(NodeSkinVertex, m_afPosition), "in_vPosition"},
    {2, 3, offsetof(NodeSkinVertex, m_afNormal), "in_vNormal"},
    {8, 4, offsetof(NodeSkinVertex, m_afTexCoord), "in_vTexCoords"},
    {9, 3, offsetof(NodeSkinVertex, m_afTangent), "in_vMultiTexCoord1"},
    {10, 3, offsetof(NodeSkinVertex, m_afBinormal), "in_vMultiTexCoord2"},
    {11, 4, offsetof(NodeSkinVertex, m_afDetailTexCoord), "in_vMultiTexCoord3"},
    {12, 3, offsetof(NodeSkinVertex, m_afLodPosition), "in_vMultiTexCoord4"},
    {13, 3, offsetof(NodeSkinVertex, m_afBlendTexCoord), "in_vMultiTexCoord5"},
    {14, 4, offsetof(NodeSkinVertex, m_afWindBranch), "in_vMultiTexCoord6"},
    {15, 4, offsetof(NodeSkinVertex, m_afAnchor), "in_vMultiTexCoord7"},
};

namespace
{
// "%.1f" with a '.' whatever the process locale.
std::string FormatMegabytes(std::size_t nBytes)
{
    char acText[64];
    // Binary megabytes: 1572864 bytes give "1.5".
    const double dMegabytes = static_cast<double>(nBytes) / 1048576.0;
    const std::to_chars_result result =
        std::to_chars(acText, acText + sizeof(acText), dMegabytes, std::chars_format::fixed, 1);
    // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
    return std::string(acText, result.ptr);
}

// Uploads one buffer object and hands a failure to the application; true on success.
bool UploadBuffer(HostViewState& view, RenderBatchRenderer& renderer, RenderBatchRenderer::Target eTarget,
                  unsigned int& uiName, const void* pBytes, std::size_t nBytes)
{
    const RenderBatchRenderer::UploadResult result = renderer.Upload(eTarget, uiName, pBytes, nBytes);
    // The name is stored before the error is looked at, so a buffer created by a failed upload is
    // still reused or deleted later.
    uiName = result.m_uiName;
    if (result.m_eError == RenderBatchRenderer::UploadError::None)
        return true;
    if (result.m_eError == RenderBatchRenderer::UploadError::OutOfMemory)
    {
        const std::string strText = "OpenGL failed to allocate " + FormatMegabytes(nBytes) + " MB of video RAM\n";
        view.OnRenderingFailure(strText.c_str());
    }
    else
    {
        view.OnRenderingFailure(result.m_strError.c_str());
    }
    return false;
}
} // namespace

RenderBatch::RenderBatch()
{
    try
    {
        m_vIndices.reserve(kReservedIndices);
    }
    catch (const std::bad_alloc&)
    {
        // The list grows on demand instead.
    }
    // 10000 vertices of 140 bytes take 1,400,000 bytes. If that fails the capacity stays 0, and
    // ReserveVertexBytes tries again when a skin arrives.
    m_pVertexBytes.reset(new (std::nothrow) unsigned char[kReservedVertices * kVertexSize]);
    m_nVertexCapacity = m_pVertexBytes ? kReservedVertices * kVertexSize : 0;
}

RenderBatch::RenderBatch(ZelImmediateModeBuffer* pImmediate) : m_pImmediate(pImmediate)
{
}

RenderBatch::~RenderBatch()
{
    // With no renderer installed any more, the buffer names are simply dropped.
    RenderBatchRenderer* pRenderer = RenderBatchRenderer::Get();
    if (pRenderer == nullptr)
        return;
    if (m_uiIndexBuffer != 0)
        pRenderer->DeleteBuffer(m_uiIndexBuffer);
    if (m_uiVertexBuffer != 0)
        pRenderer->DeleteBuffer(m_uiVertexBuffer);
}

bool RenderBatch::ReserveVertexBytes(std::size_t nNeeded)
{
    if (nNeeded <= m_nVertexCapacity)
        return true;
    // Doubles until the request fits: from 1,400,000 bytes, a need of 3,000,000 goes through
    // 2,800,000 to 5,600,000. An empty batch starts at nNeeded, which is above 0 here, so the loop
    // always ends.
    std::size_t nCapacity = m_nVertexCapacity != 0 ? m_nVertexCapacity * 2 : nNeeded;
    while (nCapacity < nNeeded)
        nCapacity *= 2;
    std::unique_ptr<unsigned char[]> pBytes(new (std::nothrow) unsigned char[nCapacity]);
    if (!pBytes)
        return false;
    // Only the filled part moves over. The old block is released after the copy, so a failed
    // allocation leaves the batch intact.
    if (m_nVertexBytes != 0)
        std::memcpy(pBytes.get(), m_pVertexBytes.get(), m_nVertexBytes);
    m_pVertexBytes = std::move(pBytes);
    m_nVertexCapacity = nCapacity;
    return true;
}

bool RenderBatch::AddSkin(HostConsole& console, NodeSkin& skin, bool bSkipPreparation, bool bWithUnwrapped)
{
    if (m_pImmediate != nullptr)
    {
        // The primitive is still recorded, but indices, vertices and bounds stay untouched on this
        // path.
        m_nPrimitive = skin.HasQuads() && skin.GetQuadIndexCount() > 0 ? kModeQuads : kModeTriangles;
        skin.AddToBuffer(m_pImmediate);
        return true;
    }
    const std::size_t nOldBytes = m_nVertexBytes;
    const std::uint32_t uiBase = static_cast<std::uint32_t>(nOldBytes / kVertexSize);
    const std::uint32_t uiVertices = skin.GetVertexCount();
    // Quads win: when a skin has any quad indices, its triangle list is not read.
    const bool bQuads = skin.HasQuads() && skin.GetQuadIndexCount() > 0;
    const std::uint32_t* puiList = bQuads ? skin.GetQuadIndices() : skin.GetIndices();
    const std::uint32_t uiCount = bQuads ? skin.GetQuadIndexCount() : skin.GetIndexCount();

    // 32-bit indices address at most 2^32 vertices per batch.
    if (static_cast<std::uint64_t>(uiBase) + uiVertices > 0xFFFFFFFFull || (uiCount != 0 && puiList == nullptr) ||
        (uiVertices != 0 && skin.GetVertices() == nullptr))
    {
        ZelPrintf(&console, "<error> Render batch cannot take a skin of %u vertices and %u indices.\n", uiVertices,
                  uiCount);
        return false;
    }

    // An index past the skin's vertices would let the draw read past the
    // batch's arrays, so such a skin is left out whole.
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        if (puiList[i] >= uiVertices)
        {
            ZelPrintf(&console, "<error> Render batch: skin index %u names no vertex (the skin has %u).\n", puiList[i],
                      uiVertices);
            return false;
        }
    }

    // Both reservations come before any size changes, so running out of memory returns with the
    // contents as they were. At worst the index list keeps a larger capacity.
    const std::size_t nNeeded = nOldBytes + static_cast<std::size_t>(uiVertices) * kVertexSize;
    const std::size_t nOldIndices = m_vIndices.size();
    const std::size_t nNewIndices = nOldIndices + uiCount;
    try
    {
        // Doubling keeps a refill from many skins linear; an exact reserve
        // would copy the whole list again for every skin.
        if (nNewIndices > m_vIndices.capacity())
            m_vIndices.reserve(std::max(nNewIndices, 2 * m_vIndices.capacity()));
    }
    catch (const std::bad_alloc&)
    {
        ZelPrintf(&console, "<error> Render batch out of memory for %u indices.\n", uiCount);
        return false;
    }
    if (!ReserveVertexBytes(nNeeded))
    {
        ZelPrintf(&console, "<error> Render batch out of memory for %u vertices.\n", uiVertices);
        return false;
    }

    // Cannot throw, because the capacity was reserved above.
    m_vIndices.resize(nNewIndices);
    std::uint32_t* puiOut = m_vIndices.data() + nOldIndices;
    // With 4 vertices already in the batch, a skin's index 2 becomes 6.
    for (std::uint32_t i = 0; i < uiCount; ++i)
        puiOut[i] = puiList[i] + uiBase;

    m_nPrimitive = bQuads ? kModeQuads : kModeTriangles;
    m_nVertexBytes = nNeeded;
    // Without any bytes the array may be null, so no pointer is formed from it.
    if (m_nVertexBytes != 0)
    {
        NodeSkinVertex* pOut = reinterpret_cast<NodeSkinVertex*>(m_pVertexBytes.get() + nOldBytes);
        skin.CopyToRenderBatch(pOut, m_bounds, bSkipPreparation, bWithUnwrapped);
    }
    m_bBuffersCurrent = false;
    return true;
}

std::uint32_t RenderBatch::AccountSkin(const NodeSkin& skin)
{
    m_nPrimitive = skin.HasQuads() && skin.GetQuadIndexCount() > 0 ? kModeQuads : kModeTriangles;
    // A skin without valid bounds still adds its primitives but leaves the box alone.
    if (skin.GetBounds().IsValid())
        m_bounds.Union(skin.GetBounds());
    const std::uint32_t uiPrimitives = skin.GetPrimitiveCount();
    m_uiCountedPrimitives += uiPrimitives;
    return uiPrimitives;
}

void RenderBatch::Reset()
{
    // Clearing the list also makes Draw and Upload return early until a skin is added.
    m_vIndices.clear();
    m_nVertexBytes = 0;
    m_auiTotals[0] = 0;
    m_auiTotals[1] = 0;
    m_uiCountedPrimitives = 0;
    m_bounds.SetEmpty();
    m_bBuffersCurrent = false;
}

std::uint32_t RenderBatch::GetPrimitiveCount() const
{
    // Counted primitives replace the index-based number rather than add to it, so a batch that
    // mixes AccountSkin and AddSkin reports only the accounted skins.
    if (m_uiCountedPrimitives != 0)
        return m_uiCountedPrimitives;
    // 12 indices make 3 quads or 4 triangles; the lines flag plays no part.
    return GetIndexCount() / (m_nPrimitive == kModeQuads ? 4u : 3u);
}

void RenderBatch::UploadIfBuffered(HostViewState& view)
{
    if (view.UseVertexBuffers())
        Upload(view);
}

void RenderBatch::Upload(HostViewState& view)
{
    RenderBatchRenderer* pRenderer = RenderBatchRenderer::Get();
    if (m_vIndices.empty() || pRenderer == nullptr)
        return;
    const bool bIndices = UploadBuffer(view, *pRenderer, RenderBatchRenderer::Target::Indices, m_uiIndexBuffer,
                                       m_vIndices.data(), m_vIndices.size() * sizeof(std::uint32_t));
    // Runs even when the index upload failed, so each failure is reported by itself.
    const bool bVertices = UploadBuffer(view, *pRenderer, RenderBatchRenderer::Target::Vertices, m_uiVertexBuffer,
                                        m_pVertexBytes.get(), m_nVertexBytes);
    // One missing buffer is enough to keep Draw on the arrays, since indices and vertices must
    // come from the same state.
    m_bBuffersCurrent = bIndices && bVertices && m_uiIndexBuffer != 0 && m_uiVertexBuffer != 0;
}

void RenderBatch::Draw(HostServices& host)
{
    if (m_vIndices.empty())
        return;
    RenderBatchRenderer* pRenderer = RenderBatchRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;
    // The draw call takes its count as an int, which a longer list would overflow.
    if (m_vIndices.size() > static_cast<std::size_t>(INT_MAX))
    {
        ZelPrintf(&host, "<error> Render batch of %zu indices is too large to draw.\n", m_vIndices.size());
        return;
    }

    RenderBatchRenderer::DrawCall call;
    // Sets either both buffer names or both array pointers, never one of each.
    if (host.UseVertexBuffers() && m_bBuffersCurrent)
    {
        call.m_uiVertexBuffer = m_uiVertexBuffer;
        call.m_uiIndexBuffer = m_uiIndexBuffer;
    }
    else
    {
        call.m_pVertices = m_pVertexBytes.get();
        call.m_puiIndices = m_vIndices.data();
    }
    // The lines flag overrides the primitive, and the same indices are then read in pairs: 4
    // indices draw two segments.
    call.m_nMode = m_bLines ? kModeLines : m_nPrimitive;
    call.m_nCount = static_cast<int>(m_vIndices.size());
    pRenderer->Draw(call);
}

#pragma once

#include "ZelBox.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class HostConsole;
class HostServices;
class HostViewState;
class NodeSkin;
class ZelImmediateModeBuffer;

// The node-skin geometry of one drawing cell: the vertices of every skin added
// (whole 140-byte NodeSkinVertex records) and their 32-bit indices, offset by
// the vertices already present, drawn with one glDrawElements through generic
// vertex attributes. The owner cycles Reset, AddSkin (or AccountSkin) for each
// skin of the cell, UploadIfBuffered, then Draw every frame until the next
// change. All skins of one batch are of one kind (all with quads or none): the
// last one added decides the primitive.
//
// The GL work goes through the installed RenderBatchRenderer; without one the
// batch only collects and counts.
class RenderBatch
{
public:
    // GL primitive mode values.
    static constexpr int kModeLines = 1;     // GL_LINES
    static constexpr int kModeTriangles = 4; // GL_TRIANGLES
    static constexpr int kModeQuads = 7;     // GL_QUADS

    static constexpr std::size_t kVertexSize = 140;
    static constexpr std::size_t kReservedVertices = 10000;
    static constexpr std::size_t kReservedIndices = 10000;

    // One generic vertex attribute fed from the records: floats, not
    // normalised, stride kVertexSize. The input is the shader variable the
    // tree model's programs bind to the index.
    struct Attribute
    {
        unsigned int m_uiIndex;
        int m_nComponents;
        std::size_t m_nOffset;
        const char* m_pShaderInput;
    };
    static constexpr int kNumAttributes = 10;
    static const Attribute s_aAttributes[kNumAttributes];

    RenderBatch();
    // A batch that hands every skin added straight to an immediate-mode
    // buffer (NodeSkin::AddToBuffer) and keeps nothing itself: the target a
    // node's helper drawing passes to its geometry passes. It reserves nothing.
    explicit RenderBatch(ZelImmediateModeBuffer* pImmediate);
    ~RenderBatch();

    RenderBatch(const RenderBatch&) = delete;
    RenderBatch& operator=(const RenderBatch&) = delete;

    // Appends the skin's quad indices (when it has any) or triangle indices
    // and its vertices (or forwards the skin to the immediate-mode buffer the
    // batch was made over). False, with the batch unchanged and the fault
    // reported to the console, when an index names no vertex of the skin or
    // memory runs out.
    bool AddSkin(HostConsole& console, NodeSkin& skin, bool bSkipPreparation, bool bWithUnwrapped);
    // Counts the skin without copying it; returns its primitive count.
    std::uint32_t AccountSkin(const NodeSkin& skin);
    // Empties indices and vertices (capacity kept), totals, counted
    // primitives and bounds. Buffer names, primitive and lines flag stay.
    void Reset();

    std::uint32_t GetIndexCount() const { return static_cast<std::uint32_t>(m_vIndices.size()); }
    // The counted primitives when not 0, else the index count divided by the
    // primitive's corner count.
    std::uint32_t GetPrimitiveCount() const;

    // Upload when the host uses vertex buffers.
    void UploadIfBuffered(HostViewState& view);
    // Loads the indices and vertices into the batch's two buffer objects;
    // failures go to the host's OnRenderingFailure.
    void Upload(HostViewState& view);
    // From the buffer objects when the host uses them and they are current,
    // else from the batch's arrays; faults go to the host's console.
    void Draw(HostServices& host);

    const std::vector<std::uint32_t>& GetIndices() const { return m_vIndices; }
    const unsigned char* GetVertexBytes() const { return m_pVertexBytes.get(); }
    std::size_t GetVertexByteCount() const { return m_nVertexBytes; }
    std::size_t GetVertexByteCapacity() const { return m_nVertexCapacity; }
    std::uint32_t GetVertexCount() const { return static_cast<std::uint32_t>(m_nVertexBytes / kVertexSize); }
    unsigned int GetIndexBuffer() const { return m_uiIndexBuffer; }
    unsigned int GetVertexBuffer() const { return m_uiVertexBuffer; }
    const ZelBox& GetBounds() const { return m_bounds; }
    std::uint32_t GetCountedPrimitives() const { return m_uiCountedPrimitives; }
    int GetPrimitive() const { return m_nPrimitive; }

    // Counters the tree model keeps per batch while it adds skins.
    std::uint32_t GetTotal(int nWhich) const { return m_auiTotals[nWhich & 1]; }
    void AddToTotal(int nWhich, std::uint32_t uiAmount) { m_auiTotals[nWhich & 1] += uiAmount; }

    // Draw the indices as lines (the tree model's line-drawn geometry).
    void SetLines(bool bLines) { m_bLines = bLines; }
    bool IsLines() const { return m_bLines; }

    ZelImmediateModeBuffer* GetImmediateTarget() const { return m_pImmediate; }

    // Translucent geometry (the tree model's category 14); Reset keeps the mark.
    void SetTranslucent(bool bTranslucent) { m_uTranslucent = bTranslucent ? 1 : 0; }
    bool IsTranslucent() const { return m_uTranslucent != 0; }

    // The line and point buffers of the helper drawing the batch feeds, for
    // guides a geometry pass draws beside its skins (a zone's disc); null
    // when the drawing has none.
    void SetGuideBuffers(ZelImmediateModeBuffer* pLines, ZelImmediateModeBuffer* pPoints)
    {
        m_pGuideLines = pLines;
        m_pGuidePoints = pPoints;
    }
    ZelImmediateModeBuffer* GetGuideLines() const { return m_pGuideLines; }
    ZelImmediateModeBuffer* GetGuidePoints() const { return m_pGuidePoints; }

private:
    bool ReserveVertexBytes(std::size_t nNeeded);

    std::vector<std::uint32_t> m_vIndices;
    std::unique_ptr<unsigned char[]> m_pVertexBytes;
    std::size_t m_nVertexBytes = 0;
    std::size_t m_nVertexCapacity = 0;
    unsigned int m_uiIndexBuffer = 0;
    unsigned int m_uiVertexBuffer = 0;
    ZelBox m_bounds;
    std::uint32_t m_auiTotals[2] = {0, 0};
    std::uint32_t m_uiCountedPrimitives = 0;
    int m_nPrimitive = kModeTriangles;
    bool m_bLines = false;
    // The buffer objects hold the current indices and vertices: set by a
    // successful upload, cleared by every change. A stale or failed upload is
    // never drawn from; the client arrays are.
    bool m_bBuffersCurrent = false;
    ZelImmediateModeBuffer* m_pImmediate = nullptr;
    ZelImmediateModeBuffer* m_pGuideLines = nullptr;
    ZelImmediateModeBuffer* m_pGuidePoints = nullptr;
    std::uint8_t m_uTranslucent = 0;
};

/*
 * Collects vertices issued one at a time and turns them into a single interleaved vertex buffer.
 * The attribute setters only change current values in the immediate def; a vertex call then copies
 * those values into the staged arrays. FinishVertices checks the arrays, interleaves them through
 * a scratch array shared by all buffers, uploads the bytes and empties the staging. DrawImmediate
 * instead hands the staged arrays to the renderer. The layout (component sizes, offsets, stride)
 * lives in the base class's m_pDef, which the immediate def borrows.
 */
#include "ZelImmediateModeBuffer.h"

#include "ZelGeometryBufferDef.h"
#include "ZelImmediateModeBufferDef.h"
#include "ZelSysApp.h"

#include <vector>

namespace
{
// One interleaving scratch array for every buffer: repeated uploads of
// similar sizes allocate nothing. GL work runs on the main thread only.
std::vector<unsigned char>& InterleaveScratch()
{
    static std::vector<unsigned char> s_vScratch;
    return s_vScratch;
}
} // namespace

// The base class part exists before this initialiser runs, so m_pDef can be handed on here. The
// reserve counts are in elements: for 100 vertices, 400 position floats, 100 packed colours, 300
// normal floats and 400 floats for each texture layer, the largest layer size.
ZelImmediateModeBuffer::ZelImmediateModeBuffer(int nReserve)
    : m_pImmediateDef(new ZelImmediateModeBufferDef(m_pDef))
{
    if (nReserve > 0)
    {
        const std::size_t n = static_cast<std::size_t>(nReserve);
        m_pImmediateDef->m_vCoords.reserve(4 * n);
        m_pImmediateDef->m_vColors.reserve(n);
        m_pImmediateDef->m_vNormals.reserve(3 * n);
        for (auto& vLayer : m_pImmediateDef->m_avTexCoords)
            vLayer.reserve(4 * n);
    }
}

ZelImmediateModeBuffer::~ZelImmediateModeBuffer()
{
    // Runs before the base destructor, and the immediate def does not own the m_pDef it points to.
    delete m_pImmediateDef;
}

// Guards the setters, because SetTexCoords indexes its arrays with the layer unchecked. A bad
// layer is logged under the caller's name and the call then changes nothing.
bool ZelImmediateModeBuffer::CheckLayer(int nLayer, const char* pOperation) const
{
    if (nLayer >= 0 && nLayer < ZelGeometryBufferDef::kNumTexLayers)
        return true;
    ZelPrintf(ZelSysApp::Instance(), "<warning> Texture layer %d passed to %s exceeds range of [%d,%d]\n", nLayer, pOperation, 0,
              ZelGeometryBufferDef::kNumTexLayers - 1);
    return false;
}

void ZelImmediateModeBuffer::TexCoord2(int nLayer, float fS, float fT)
{
    if (!CheckLayer(nLayer, "TexCoord2"))
        return;
    const float af[2] = {fS, fT};
    m_pImmediateDef->SetTexCoords(nLayer, af, 2);
}

void ZelImmediateModeBuffer::TexCoord3(int nLayer, float fS, float fT, float fR)
{
    if (!CheckLayer(nLayer, "TexCoord3"))
        return;
    const float af[3] = {fS, fT, fR};
    m_pImmediateDef->SetTexCoords(nLayer, af, 3);
}

void ZelImmediateModeBuffer::TexCoord3v(int nLayer, const float* pValues)
{
    // The range test comes first, so a bad layer is reported even when the pointer is null; a null
    // pointer alone is ignored silently.
    if (!CheckLayer(nLayer, "TexCoord3v") || pValues == nullptr)
        return;
    m_pImmediateDef->SetTexCoords(nLayer, pValues, 3);
}

void ZelImmediateModeBuffer::TexCoord4(int nLayer, float fS, float fT, float fR, float fQ)
{
    if (!CheckLayer(nLayer, "TexCoord4"))
        return;
    const float af[4] = {fS, fT, fR, fQ};
    m_pImmediateDef->SetTexCoords(nLayer, af, 4);
}

void ZelImmediateModeBuffer::TexCoord4v(int nLayer, const float* pValues)
{
    if (!CheckLayer(nLayer, "TexCoord4v") || pValues == nullptr)
        return;
    m_pImmediateDef->SetTexCoords(nLayer, pValues, 4);
}

void ZelImmediateModeBuffer::Normal3(float fX, float fY, float fZ)
{
    m_pImmediateDef->SetNormal(fX, fY, fZ);
}

void ZelImmediateModeBuffer::Normal3v(const float* pValues)
{
    if (pValues != nullptr)
        m_pImmediateDef->SetNormal(pValues[0], pValues[1], pValues[2]);
}

void ZelImmediateModeBuffer::Color4(float fR, float fG, float fB, float fA)
{
    m_pImmediateDef->SetColor(ZelImmediateModeBufferDef::PackColor(fR, fG, fB, fA));
}

void ZelImmediateModeBuffer::Vertex3(float fX, float fY, float fZ)
{
    m_pImmediateDef->EmitVertex(fX, fY, fZ);
}

void ZelImmediateModeBuffer::Vertex3v(const float* pValues)
{
    if (pValues != nullptr)
        m_pImmediateDef->EmitVertex(pValues[0], pValues[1], pValues[2]);
}

// Read by EmitVertex only while the position array is empty, so it has to be set before the first
// vertex of a fill. Zero or less turns the reservation off, and Reset keeps the value.
void ZelImmediateModeBuffer::SetReserveSize(int nReserve)
{
    m_pImmediateDef->m_nReserveSize = nReserve;
}

// ResetStaging leaves the base layout alone, so layout, indices and index count are cleared
// separately here.
void ZelImmediateModeBuffer::Reset()
{
    if (VertexBuffersInUse())
        ZelGeometryBufferRenderer::Get()->DeleteBuffers(m_pDef->m_uiVertexBuffer, m_pDef->m_uiIndexBuffer, true);
    m_pDef->ResetLayout();
    m_pDef->m_vIndices.clear();
    m_pDef->m_nNumIndices = 0;
    m_pImmediateDef->ResetStaging();
}

int ZelImmediateModeBuffer::GetVertexCount()
{
    return m_pImmediateDef->UpdateVertexCount();
}

// Without vertex buffers in use the staged arrays stay as they are, available to DrawImmediate.
void ZelImmediateModeBuffer::FinishVertices()
{
    if (!VertexBuffersInUse())
        return;
    // Also stores the count, which must happen before ReleaseStaged empties the positions it is
    // computed from; GetVertexCount keeps answering from the stored value afterwards.
    if (m_pImmediateDef->UpdateVertexCount() < 1)
        return;

    ZelSysApp* pApp = ZelSysApp::Instance();
    if (m_pDef->m_nMaxCoordSize < 1)
    {
        ZelPrintf(pApp, "<warning> CTamrelImmediateModeBuffer::FinishVertices, m_nMaxCoordSize < 1, cannot run sanity test\n");
        return;
    }
    if (!m_pImmediateDef->CheckInvariant())
    {
        // The staged arrays stay, so nothing is lost; the buffer draws nothing.
        ZelPrintf(pApp, "<error> ZelImmediateModeBuffer::FinishVertices: an attribute was not given for every vertex; "
                        "nothing uploaded\n");
        return;
    }

    std::vector<unsigned char>& vScratch = InterleaveScratch();
    const std::size_t nBytes = m_pImmediateDef->Interleave(vScratch);
    if (nBytes == 0)
    {
        ZelPrintf(pApp, "<error> ZelImmediateModeBuffer::FinishVertices: unusable vertex layout; nothing uploaded\n");
        return;
    }
    // The scratch array can be longer than this buffer's data, so the size passed is nBytes and
    // not the size of the vector.
    m_pDef->m_uiVertexBuffer = Upload(ZelGeometryBufferRenderer::Target::Vertices, vScratch.data(), nBytes);
    m_pImmediateDef->ReleaseStaged();
}

// Returns true in each case, even when there are no indices or no renderer to draw with, so the
// result does not tell whether something was drawn.
bool ZelImmediateModeBuffer::DrawImmediate(int nPrimitive)
{
    if (m_pDef->m_vIndices.empty())
        return true;
    if (ZelGeometryBufferRenderer* pRenderer = ZelGeometryBufferRenderer::ForDrawing())
        pRenderer->DrawStaged(*m_pImmediateDef, nPrimitive);
    return true;
}

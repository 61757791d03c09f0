/*
 * Stages indices on the CPU, uploads them as a GL index buffer and draws from it. AddIndex fills
 * the staged list, FinishIndices packs and uploads it, and DrawIndexed checks the request before
 * passing it to the renderer. Vertices come from the derived class and must be uploaded too before
 * an indexed draw can happen. When buffer objects are not in use, the staged indices are kept and
 * drawing goes to DrawImmediate.
 */
#include "ZelGeometryBuffer.h"

#include "ZelGeometryBufferDef.h"
#include "HostServices.h"
#include "ZelSysApp.h"

#include <cstdio>
#include <vector>

ZelGeometryBuffer::ZelGeometryBuffer() : m_pDef(new ZelGeometryBufferDef(this))
{
}

ZelGeometryBuffer::~ZelGeometryBuffer()
{
    // The buffer names are stored in m_pDef, so the GL buffers are released before it is deleted.
    if (VertexBuffersInUse())
        ZelGeometryBufferRenderer::Get()->DeleteBuffers(m_pDef->m_uiVertexBuffer, m_pDef->m_uiIndexBuffer, false);
    delete m_pDef;
}

bool ZelGeometryBuffer::DrawImmediate(int)
{
    return false;
}

void ZelGeometryBuffer::AddIndex(int nIndex)
{
    m_pDef->m_vIndices.push_back(static_cast<std::uint32_t>(nIndex));
}

void ZelGeometryBuffer::FinishIndices(int nIndexType)
{
    // Without buffer objects the staged indices remain for immediate drawing; with none staged, an
    // earlier upload keeps its count and type.
    if (!VertexBuffersInUse() || m_pDef->m_vIndices.empty())
        return;

    m_pDef->m_nIndexType = nIndexType;
    // Recorded before the staged list is cleared, since DrawIndexed checks its ranges against this
    // count.
    m_pDef->m_nNumIndices = static_cast<int>(m_pDef->m_vIndices.size());
    std::vector<unsigned char> vBytes;
    if (!m_pDef->PackIndices(nIndexType, vBytes))
        ZelPrintf(ZelSysApp::Instance(), "<error> Invalid switch/case in CTamrelGeometryBuffer::FinishIndices()");
    m_pDef->m_uiIndexBuffer = Upload(ZelGeometryBufferRenderer::Target::Indices, vBytes.data(), vBytes.size());
    m_pDef->m_vIndices.clear();
}

bool ZelGeometryBuffer::DrawIndexed(int nPrimitive, int nFirst, int nCount, bool bBind, bool bUnbind)
{
    // The virtual call reaches the derived class's drawing; range and bind flags play no part on
    // this path.
    if (!VertexBuffersInUse())
        return m_pDef->m_pOwner->DrawImmediate(nPrimitive);

    if (m_pDef->m_nNumIndices == 0)
        return false;
    // -1 stands for the full count whatever nFirst is, so it goes with nFirst 0. With 36 indices,
    // nFirst 6 and -1 ask for 42 and the range check below refuses them.
    if (nCount == -1)
        nCount = m_pDef->m_nNumIndices;
    if (nCount < 1)
        return false;

    // Not null here, because VertexBuffersInUse has already checked it.
    ZelGeometryBufferRenderer* pRenderer = ZelGeometryBufferRenderer::Get();
    ZelSysApp* pApp = ZelSysApp::Instance();
    HostServices* pHost = ZelSysApp::TreeModelHost();
    ZelGeometryBufferRenderer::DrawCall call;
    call.m_pDef = m_pDef;
    // Views outside tree windows bind generic attributes as shaders do.
    call.m_bUsesShaders = bBind && (pHost == nullptr || pHost->UsesShaders());
    call.m_bBind = bBind;
    call.m_bUnbind = bUnbind;

    const int nIndexSize = ZelGeometryBufferDef::IndexSize(m_pDef->m_nIndexType);
    if (nPrimitive < 0 || nPrimitive >= kNumPrimitives)
    {
        ZelPrintf(pApp, "<error> Invalid primitive switch/case in CTamrelGeometryBuffer::DrawIndexed()\n");
    }
    else if (nIndexSize == 0)
    {
        ZelPrintf(pApp, "<error> Invalid index type switch/case in CTamrelGeometryBuffer::DrawIndexed() - FinishIndices() not called?\n");
    }
    else if (m_pDef->m_uiVertexBuffer != 0 && m_pDef->m_uiIndexBuffer != 0 && nFirst >= 0 &&
             static_cast<long long>(nFirst) + nCount <= m_pDef->m_nNumIndices)
    {
        // Without uploaded vertices, or with a range past the uploaded
        // indices, the GL would read memory it does not own.
        call.m_bDraw = true;
        call.m_nPrimitive = nPrimitive;
        call.m_nCount = nCount;
        call.m_nIndexType = m_pDef->m_nIndexType;
        // GL takes the start as a byte offset: nFirst 6 with two-byte indices gives 12.
        call.m_nByteOffset = static_cast<std::size_t>(nFirst) * static_cast<std::size_t>(nIndexSize);
    }

    // A refused draw still passes on its bind and unbind requests, so callers that split these
    // over several calls keep them paired.
    if (call.m_bBind || call.m_bDraw || call.m_bUnbind)
        pRenderer->Draw(call);
    return call.m_bDraw;
}

bool ZelGeometryBuffer::IsEmpty() const
{
    // Both are tested because FinishIndices empties the staged list after uploading.
    return m_pDef->m_vIndices.empty() && m_pDef->m_nNumIndices == 0;
}

bool ZelGeometryBuffer::VertexBuffersInUse()
{
    HostServices* pHost = ZelSysApp::TreeModelHost();
    return pHost != nullptr && ZelGeometryBufferRenderer::Get() != nullptr && pHost->UseVertexBuffers();
}

unsigned int ZelGeometryBuffer::Upload(ZelGeometryBufferRenderer::Target eTarget, const void* pBytes, std::size_t nBytes)
{
    ZelGeometryBufferRenderer* pRenderer = ZelGeometryBufferRenderer::Get();
    // 0 means no buffer, and DrawIndexed refuses to draw with it.
    if (pRenderer == nullptr)
        return 0;
    ZelGeometryBufferRenderer::UploadResult result = pRenderer->Upload(eTarget, pBytes, nBytes);
    HostServices* pApp = ZelSysApp::TreeModelHost();
    if (pApp != nullptr && result.m_eError == ZelGeometryBufferRenderer::UploadError::OutOfMemory)
    {
        char acText[128];
        // Bytes are shown in units of 1048576, so 3145728 reads as 3.0 MB.
        std::snprintf(acText, sizeof(acText), "OpenGL failed to allocate %.1f MB of video RAM\n",
                      static_cast<double>(nBytes) / 1048576.0);
        pApp->OnRenderingFailure(acText);
    }
    else if (pApp != nullptr && result.m_eError == ZelGeometryBufferRenderer::UploadError::Other)
    {
        pApp->OnRenderingFailure(result.m_strError.c_str());
    }
    return result.m_uiName;
}

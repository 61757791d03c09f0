// The run-time model reader: CCore::LoadTree on the input bytes, served by a
// file system that hands out exactly the input (so any read past the file
// meets the address sanitizer), then every record the load hands out is read.

#include "Core/Core.h"
#include "Core/CoreAllocator.h"
#include "Core/ErrorHandler.h"
#include "Core/FileSystem.h"

#include <cstdint>
#include <cstring>

namespace
{
using namespace Verdaxion;

// One file, "input.vrt", whose bytes are the fuzz input.
class InputFileSystem : public CFileSystem
{
public:
    // Borrowed from the fuzzer and set anew for each input; LoadFile hands out a copy, never this
    // pointer.
    const uint8_t* m_pData = nullptr;
    size_t m_nSize = 0;

    bool FileExists(const char* pPath) override { return pPath != nullptr; }
    int32_t FileSize(const char* pPath) override
    {
        // The size is returned as a signed 32-bit number, so an input of 0x7FFFFFFF bytes or more
        // is reported as 0.
        return pPath != nullptr && m_nSize < 0x7FFFFFFFu ? static_cast<int32_t>(m_nSize) : 0;
    }
    unsigned char* LoadFile(const char* pPath, int nHeapFlag) override
    {
        (void)nHeapFlag;
        // An empty input has no block to hand out, in line with the size of 0 reported for it.
        if (pPath == nullptr || m_nSize == 0)
            return nullptr;
        auto* pBlock = static_cast<unsigned char*>(CoreAllocate(m_nSize, "fuzz input", c_nCoreAllocFlagNormal));
        if (pBlock != nullptr)
            std::memcpy(pBlock, m_pData, m_nSize);
        return pBlock;
    }
    // Pairs with the CoreAllocate in LoadFile.
    void Release(unsigned char* pBuffer) override { CoreDeallocate(pBuffer); }
};

// Being volatile, it makes the compiler keep reads whose result nobody else uses.
volatile uint32_t g_uiSink = 0;

// Reads each byte once, so that the sanitizer sees any that lies outside its block.
void Touch(const void* pData, size_t nSize)
{
    const auto* p = static_cast<const unsigned char*>(pData);
    uint32_t uiSum = 0;
    for (size_t i = 0; i < nSize; ++i)
        uiSum += p[i];
    g_uiSink = g_uiSink + uiSum;
}

// strlen already reads up to the terminator, so a text without one is caught there. Null is
// allowed.
void TouchText(const char* pText)
{
    if (pText != nullptr)
        Touch(pText, std::strlen(pText));
}

// Reads every record and array the loaded tree points into.
void TouchTree(const CCore& cTree)
{
    const STreeGeometry& sGeometry = cTree.GetGeometry();
    TouchText(sGeometry.m_pRenderStateText);
    const int32_t nStates = sGeometry.m_nNumRenderStates;
    // The three sets share one count, and each may be null.
    for (SRenderState* pSet : {sGeometry.m_pRenderStates, sGeometry.m_pDepthRenderStates, sGeometry.m_pShadowRenderStates})
    {
        // The count is tested before the cast, since a negative one would become a huge size.
        if (pSet != nullptr && nStates > 0)
            Touch(pSet, sizeof(SRenderState) * static_cast<size_t>(nStates));
    }
    for (int32_t l = 0; sGeometry.m_pLods != nullptr && l < sGeometry.m_nNumLods; ++l)
    {
        const SLodRecord& sLod = sGeometry.m_pLods[l];
        const SDrawCallRecord* pCalls = sLod.GetDrawCalls();
        for (int32_t d = 0; pCalls != nullptr && d < sLod.m_nNumDrawCalls; ++d)
        {
            const SDrawCallRecord& sCall = pCalls[d];
            if (sCall.GetRenderState() != nullptr)
                Touch(sCall.GetRenderState(), sizeof(SRenderState));
            // Goes through GetIndex rather than over raw bytes, so the record's own index lookup
            // is exercised too.
            for (int32_t i = 0; i < sCall.m_nNumIndices; ++i)
                g_uiSink = g_uiSink + sCall.GetIndex(i);
        }
        if (sLod.GetBones() != nullptr && sLod.m_nNumBones > 0)
            Touch(sLod.GetBones(), sizeof(SBoneRecord) * static_cast<size_t>(sLod.m_nNumBones));
    }
    if (sGeometry.m_nNumBillboards > 0)
    {
        // 16 bytes are read per billboard, 48 for three; the rotation array below has one byte for
        // each.
        if (sGeometry.m_pBillboardTexCoords != nullptr)
            Touch(sGeometry.m_pBillboardTexCoords, 16 * static_cast<size_t>(sGeometry.m_nNumBillboards));
        if (sGeometry.m_pBillboardRotated != nullptr)
            Touch(sGeometry.m_pBillboardRotated, static_cast<size_t>(sGeometry.m_nNumBillboards));
    }
    if (sGeometry.m_pCutoutVertices != nullptr && sGeometry.m_nNumCutoutVertices > 0)
        Touch(sGeometry.m_pCutoutVertices, 8 * static_cast<size_t>(sGeometry.m_nNumCutoutVertices));
    if (sGeometry.m_pCutoutIndices != nullptr && sGeometry.m_nNumCutoutIndices > 0)
        Touch(sGeometry.m_pCutoutIndices, 2 * static_cast<size_t>(sGeometry.m_nNumCutoutIndices));
    if (cTree.GetCollisionObjects() != nullptr && cTree.GetNumCollisionObjects() > 0)
        Touch(cTree.GetCollisionObjects(), sizeof(SCollisionObjectRecord) * static_cast<size_t>(cTree.GetNumCollisionObjects()));
    for (int i = 0; i < CCore::c_nUserDataCount; ++i)
        TouchText(cTree.GetUserData(i));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // Static, because SetFileSystem is given its address; only the data and size change between
    // inputs.
    static InputFileSystem s_fileSystem;
    s_fileSystem.m_pData = pData;
    s_fileSystem.m_nSize = nSize;
    SetFileSystem(&s_fileSystem);
    {
        // The inner scope destroys the tree while the file system is still set, so whatever it
        // frees on the way out can still use it.
        CCore cTree;
        // A scale other than 1 runs the rescale over every spatial value too.
        if (cTree.LoadTree("input.vrt", false, 2.0f))
            TouchTree(cTree);
    }
    SetFileSystem(nullptr);
    // Takes errors until none is left, so that those of one input do not carry over into the next.
    while (GetCoreError() != nullptr)
    {
    }
    return 0;
}

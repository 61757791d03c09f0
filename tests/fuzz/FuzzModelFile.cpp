// The model file: CTreeDocument::Load of a file written from the input bytes
// (plain or gzip-compressed XML), every object list and block included.

#include "FuzzHost.h"
#include "FuzzInput.h"
#include "document/TreeDocument.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzHost& host = FuzzHost::Get();
    const std::string strPath = fuzz::WriteScratchFile("input.vpm", pData, nSize);
    {
        CTreeDocument document;
        host.m_pDocument = &document;
        document.Load(strPath);
        host.m_pDocument = nullptr;
    }
    host.ClearRecords();
    return 0;
}

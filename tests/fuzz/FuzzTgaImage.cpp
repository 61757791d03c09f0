// Targa decoding: ZelImage::Load of a ".tga" file written from the input
// bytes, as a texture or a picture file takes it.

#include "FuzzInput.h"
#include "ZelImage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string strPath = fuzz::WriteScratchFile("input.tga", pData, nSize);
    ZelImage image;
    // No application is registered: a file the Targa decoder refuses is not
    // handed on to another loader.
    if (image.Load(strPath.c_str(), false))
    {
        const size_t nBytes = image.GetByteCount();
        if (image.GetPixels() == nullptr || nBytes == 0)
            std::abort();
        volatile unsigned char uiLast = image.GetPixels()[nBytes - 1];
        (void)uiLast;
    }
    return 0;
}

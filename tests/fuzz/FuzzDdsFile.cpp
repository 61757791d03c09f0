// DDS loading without the upload: the header is parsed as ZelLoadDdsFromMemory
// parses it, and every level it lays out is read and flipped in place.

#include "ZelDdsFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
volatile uint32_t g_uiSink = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::vector<unsigned char> bytes(pData, pData + nSize);
    ZelDdsFile dds;
    std::string strError;
    if (!dds.Parse(bytes.data(), bytes.size(), &strError))
        return 0;
    for (const ZelDdsFile::Level& level : dds.GetLevels())
    {
        unsigned char* pLevel = bytes.data() + level.nOffset;
        if (level.nSize > 0)
            g_uiSink = g_uiSink + pLevel[0] + pLevel[level.nSize - 1];
        ZelDdsFile::FlipLevel(dds.GetFormat(), pLevel, level.nSize, level.uiWidth, level.uiHeight);
    }
    return 0;
}

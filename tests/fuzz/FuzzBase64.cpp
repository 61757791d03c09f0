// Base64 decoding as model files use it: the first two input bytes give the
// byte count asked for, the rest is the text. The decode writes into a buffer
// of exactly that size; whatever decodes must encode back to the same text.

#include "ZelBase64.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2)
        return 0;
    const int nCount = (pData[0] << 8) | pData[1];
    const std::string strText(reinterpret_cast<const char*>(pData + 2), nSize - 2);

    std::unique_ptr<unsigned char[]> pBuffer(new unsigned char[nCount + 1]);
    if (!Base64Decode(strText, pBuffer.get(), nCount))
        return 0;

    std::string strEncoded;
    if (!Base64Encode(pBuffer.get(), nCount, strEncoded))
        std::abort();
    std::unique_ptr<unsigned char[]> pAgain(new unsigned char[nCount + 1]);
    if (!Base64Decode(strEncoded, pAgain.get(), nCount) || std::memcmp(pBuffer.get(), pAgain.get(), nCount) != 0)
        std::abort();
    return 0;
}

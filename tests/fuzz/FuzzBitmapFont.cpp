// The bitmap font file reader, on the input bytes as the text drawing loads them.

#include "ZelBitmapFont.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    ZelBitmapFont font;
    std::string strError;
    if (font.Parse(pData, nSize, &strError) != ZelBitmapFont::PARSE_OK)
        return 0;
    // A parsed font holds the whole coverage bitmap its header promises.
    const size_t nExpected = static_cast<size_t>(font.GetTextureWidth()) * font.GetTextureHeight();
    if (!font.IsValid() || font.GetBitmap().size() != nExpected)
        std::abort();
    volatile float fSum = 0.0f;
    for (int c = 0; c < ZelBitmapFont::GLYPH_COUNT; ++c)
    {
        const ZelBitmapFont::Glyph& glyph = font.GetGlyph(static_cast<unsigned char>(c));
        fSum = fSum + glyph.fLeftU + glyph.fRightU + glyph.fTopV + glyph.fBottomV + glyph.fAdvance;
    }
    return 0;
}

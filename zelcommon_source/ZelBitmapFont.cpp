/*
 * Turns a font file held in memory into glyph rectangles, pen advances and a coverage bitmap.
 * Parse clears the object first, checks the data from front to back, then fills a local font and
 * moves it into place only once everything has succeeded. A failed call therefore leaves an empty
 * font with height 0, which is what IsValid tests.
 */
#include "ZelBitmapFont.h"

#include <cstring>
#include <new>

namespace
{
uint32_t ReadU32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

float ReadF32(const unsigned char* p)
{
    // The bits are copied instead of casting the pointer, which avoids alignment and aliasing
    // trouble. 0x3F800000 becomes 1.0.
    const uint32_t uiBits = ReadU32(p);
    float fValue;
    std::memcpy(&fValue, &uiBits, sizeof(fValue));
    return fValue;
}

ZelBitmapFont::ParseResult Invalid(std::string* pError, const char* pReason)
{
    if (pError != nullptr)
        *pError = pReason;
    return ZelBitmapFont::PARSE_INVALID;
}
} // namespace

ZelBitmapFont::ParseResult ZelBitmapFont::Parse(const unsigned char* pData, size_t nSize, std::string* pError)
{
    *this = ZelBitmapFont();
    if (pData == nullptr || nSize < 4 || ReadU32(pData) != MAGIC)
    {
        if (pError != nullptr)
            *pError = "not a font file";
        return PARSE_WRONG_MAGIC;
    }
    if (nSize < HEADER_SIZE)
        return Invalid(pError, "the header is incomplete");

    const uint32_t uiWidth = ReadU32(pData + 4);
    const uint32_t uiHeight = ReadU32(pData + 8);
    const uint32_t uiFontHeight = ReadU32(pData + 12);
    if (uiWidth == 0 || uiHeight == 0 || uiWidth > MAX_TEXTURE_SIZE || uiHeight > MAX_TEXTURE_SIZE)
        return Invalid(pError, "bad texture size");
    if (uiFontHeight == 0)
        return Invalid(pError, "zero font height");
    // This must come before the bitmap check, whose unsigned subtraction would wrap on shorter
    // data.
    if (nSize < BITMAP_OFFSET)
        return Invalid(pError, "the glyph table is incomplete");
    const uint64_t ulBitmapBytes = static_cast<uint64_t>(uiWidth) * uiHeight;
    if (ulBitmapBytes > nSize - BITMAP_OFFSET)
        return Invalid(pError, "the bitmap is incomplete");

    ZelBitmapFont font;
    font.m_uiTextureWidth = uiWidth;
    font.m_uiTextureHeight = uiHeight;
    font.m_uiFontHeight = uiFontHeight;
    const float fWidth = static_cast<float>(uiWidth);
    const float fHeight = static_cast<float>(uiHeight);
    for (int i = 0; i < GLYPH_COUNT; ++i)
    {
        // Records lie in code order, so code 65 starts at byte 16 + 65 * 24 = 1576.
        const unsigned char* pRecord = pData + HEADER_SIZE + static_cast<size_t>(i) * GLYPH_RECORD_SIZE;
        Glyph& glyph = font.m_aGlyphs[i];
        glyph.fTopV = static_cast<float>(ReadU32(pRecord)) / fHeight;
        // Texel positions become fractions of the texture: 32 in a width of 256 gives 0.125.
        glyph.fLeftU = static_cast<float>(ReadU32(pRecord + 4)) / fWidth;
        glyph.fBottomV = static_cast<float>(ReadU32(pRecord + 8)) / fHeight;
        glyph.fRightU = static_cast<float>(ReadU32(pRecord + 12)) / fWidth;
        glyph.bPresent = ReadU32(pRecord + 16) != 0;
        // The stored advance is a fraction of the font height: 0.5 at height 20 moves the pen by
        // 10.
        glyph.fAdvance = static_cast<float>(uiFontHeight) * ReadF32(pRecord + 20);
    }
    try
    {
        font.m_vBitmap.assign(pData + BITMAP_OFFSET, pData + BITMAP_OFFSET + ulBitmapBytes);
    }
    catch (const std::bad_alloc&)
    {
        return Invalid(pError, "out of memory");
    }
    *this = std::move(font);
    return PARSE_OK;
}

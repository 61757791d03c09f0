#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A bitmap font file of the system's own format, read from memory: a header
// (magic 6666, texture width and height, font height), 256 glyph records of
// 24 bytes in code order and an 8-bit coverage bitmap whose first stored row
// is texture row 0. All little-endian.
class ZelBitmapFont
{
public:
    static const uint32_t MAGIC = 6666;
    static const size_t HEADER_SIZE = 16;
    static const size_t GLYPH_RECORD_SIZE = 24;
    static const int GLYPH_COUNT = 256;
    static const size_t BITMAP_OFFSET = HEADER_SIZE + GLYPH_COUNT * GLYPH_RECORD_SIZE; // 6160
    // Largest texture width or height accepted.
    static const uint32_t MAX_TEXTURE_SIZE = 65535;

    // One glyph with its texture rectangle already divided by the texture size.
    struct Glyph
    {
        float fLeftU = 0.0f;
        float fRightU = 0.0f;
        float fTopV = 0.0f;
        float fBottomV = 0.0f;
        bool bPresent = false;
        float fAdvance = 0.0f; // pen advance in font units (font height * stored fraction)
    };

    enum ParseResult
    {
        PARSE_OK,
        PARSE_WRONG_MAGIC,
        PARSE_INVALID
    };

    // PARSE_WRONG_MAGIC when the first word is not 6666 (or missing);
    // PARSE_INVALID with a reason for a header or glyph table that does not
    // lie inside the data, a zero or oversized texture, a font height of 0 or
    // a bitmap shorter than width * height bytes. Nothing is kept on failure.
    ParseResult Parse(const unsigned char* pData, size_t nSize, std::string* pError = nullptr);

    bool IsValid() const { return m_uiFontHeight != 0; }
    uint32_t GetTextureWidth() const { return m_uiTextureWidth; }
    uint32_t GetTextureHeight() const { return m_uiTextureHeight; }
    uint32_t GetFontHeight() const { return m_uiFontHeight; }
    // Code 0 to 255.
    const Glyph& GetGlyph(unsigned char uiCode) const { return m_aGlyphs[uiCode]; }
    // The coverage bytes, texture width * height of them.
    const std::vector<unsigned char>& GetBitmap() const { return m_vBitmap; }

private:
    uint32_t m_uiTextureWidth = 0;
    uint32_t m_uiTextureHeight = 0;
    uint32_t m_uiFontHeight = 0;
    Glyph m_aGlyphs[GLYPH_COUNT];
    std::vector<unsigned char> m_vBitmap;
};

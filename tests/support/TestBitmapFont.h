/*
 * Serialises a font from a glyph table and a bitmap, both filled through mutable references, into
 * one byte image: four header words, 256 glyph records of six words each, then the bitmap.
 */
#pragma once

// Builds bitmap font files (magic 6666) in memory for tests.

#include <cstdint>
#include <cstring>
#include <vector>

struct TestGlyph
{
    uint32_t uiTop = 0;
    uint32_t uiLeft = 0;
    uint32_t uiBottom = 0;
    uint32_t uiRight = 0;
    uint32_t uiPresent = 0;
    float fAdvance = 0.0f; // fraction of the font height
};

class TestBitmapFont
{
public:
    TestBitmapFont(uint32_t uiWidth, uint32_t uiHeight, uint32_t uiFontHeight)
        : m_uiWidth(uiWidth), m_uiHeight(uiHeight), m_uiFontHeight(uiFontHeight),
          m_vBitmap(static_cast<size_t>(uiWidth) * uiHeight, 0)
    {
    }

    TestGlyph& Glyph(unsigned char uiCode) { return m_aGlyphs[uiCode]; }
    // The header keeps the constructor's width and height, so resizing this vector would make the
    // two disagree.
    std::vector<unsigned char>& Bitmap() { return m_vBitmap; }

    std::vector<unsigned char> Bytes(uint32_t uiMagic = 6666) const
    {
        std::vector<unsigned char> bytes;
        auto put = [&bytes](uint32_t uiValue) {
            // Lowest byte first whatever the host's order: 6666 is 0x1A0A and becomes 0A 1A 00 00.
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<unsigned char>(uiValue >> (8 * i)));
        };
        put(uiMagic);
        put(m_uiWidth);
        put(m_uiHeight);
        put(m_uiFontHeight);
        for (const TestGlyph& glyph : m_aGlyphs)
        {
            put(glyph.uiTop);
            put(glyph.uiLeft);
            put(glyph.uiBottom);
            put(glyph.uiRight);
            put(glyph.uiPresent);
            uint32_t uiBits;
            // Keeps the float's bit pattern; a cast would turn 0.5 into 0.
            std::memcpy(&uiBits, &glyph.fAdvance, sizeof(uiBits));
            put(uiBits);
        }
        // The bitmap starts at byte 16 + 256 * 24 = 6160.
        bytes.insert(bytes.end(), m_vBitmap.begin(), m_vBitmap.end());
        return bytes;
    }

private:
    uint32_t m_uiWidth;
    uint32_t m_uiHeight;
    uint32_t m_uiFontHeight;
    TestGlyph m_aGlyphs[256];
    std::vector<unsigned char> m_vBitmap;
};

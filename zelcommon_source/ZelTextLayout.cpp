/*
 * Computes where a one-line label goes and how much of it is drawn, from the glyph advances of a
 * bitmap font. Widths are built up character by character; the anchor offsets turn a width and
 * height into a position, from which the box follows. Nothing is kept between calls.
 */
#include "ZelTextLayout.h"

#include "ZelBitmapFont.h"

#include <algorithm>
#include <cstring>

float ZelTextLayout::CharacterWidth(const ZelBitmapFont& font, unsigned char uiCode, float fScale)
{
    if (uiCode < 32 || uiCode > 127 || font.GetFontHeight() == 0)
        return 0.0f;
    // Advances are in the font's own units: with a font height of 32, an advance of 16 at scale 2
    // gives a width of 1.
    return fScale / static_cast<float>(font.GetFontHeight()) * font.GetGlyph(uiCode).fAdvance;
}

float ZelTextLayout::TextWidth(const ZelBitmapFont& font, const char* pText, float fScale)
{
    float fWidth = 0.0f;
    if (pText == nullptr)
        return fWidth;
    for (const char* p = pText; *p != '\0'; ++p)
        fWidth += CharacterWidth(font, static_cast<unsigned char>(*p), fScale);
    return fWidth;
}

void ZelTextLayout::AlignmentOffsets(int nAlignment, float fWidth, float fHeight, float& fX, float& fY)
{
    fX = 0.0f;
    fY = 0.0f;
    if (nAlignment < 0 || nAlignment > 11)
        return;
    // The remainder picks the column and the quotient the row: code 4 gives 1 and 1, so both
    // offsets are minus half the size.
    switch (nAlignment % 3)
    {
    case 1:
        fX = -fWidth / 2.0f;
        break;
    case 2:
        fX = -fWidth;
        break;
    default:
        break;
    }
    switch (nAlignment / 3)
    {
    case 0:
        fY = -fHeight;
        break;
    case 1:
        fY = -fHeight / 2.0f;
        break;
    case 2:
        fY = -0.19f * fHeight;
        break;
    default:
        break;
    }
}

ZelBox ZelTextLayout::Bounds(int nAlignment, float fWidth, float fHeight)
{
    float fX = 0.0f;
    float fY = 0.0f;
    AlignmentOffsets(nAlignment, fWidth, fHeight, fX, fY);
    return ZelBox(std::min(fX, fX + fWidth), std::min(fY, fY + fHeight), -0.01f, std::max(fX, fX + fWidth),
                  std::max(fY, fY + fHeight), 0.01f);
}

std::string ZelTextLayout::FitToWidth(const ZelBitmapFont& font, const char* pText, float fScale, float fMaxWidth)
{
    std::string strText = (pText != nullptr) ? pText : "";
    if (fMaxWidth <= 0.0f)
        return strText;
    float fSum = 0.0f;
    for (size_t i = 0; i < strText.size(); ++i)
    {
        fSum += CharacterWidth(font, static_cast<unsigned char>(strText[i]), fScale);
        if (fSum >= fMaxWidth)
        {
            // With characters 1 wide and a maximum of 4, "abcdef" is cut to "abcd" and becomes
            // "a...".
            strText.resize(i + 1);
            const size_t nDots = std::min<size_t>(3, strText.size());
            std::fill(strText.end() - static_cast<std::ptrdiff_t>(nDots), strText.end(), '.');
            break;
        }
    }
    return strText;
}

#pragma once

#include "ZelBox.h"

#include <string>

class ZelBitmapFont;

// The layout maths of single-line bitmap-font labels: width, anchoring and
// cutting to a maximum width. Only codes 32 to 127 have a width; every other
// code draws its (normally empty) glyph but takes no room.
class ZelTextLayout
{
public:
    // Anchor codes 0 to 11 (top, middle, baseline, bottom rows; left,
    // centre, right columns); any other code anchors at the bottom left.
    static const int ALIGN_BOTTOM_LEFT = 9;

    // Width of one character at the text height fScale.
    static float CharacterWidth(const ZelBitmapFont& font, unsigned char uiCode, float fScale);
    // Sum of the character widths.
    static float TextWidth(const ZelBitmapFont& font, const char* pText, float fScale);
    // Offsets of the text's lower-left corner from the drawing origin for a
    // text fWidth wide and fHeight high.
    static void AlignmentOffsets(int nAlignment, float fWidth, float fHeight, float& fX, float& fY);
    // The box from (min(x, x + w), min(y, y + h), -0.01) to
    // (max(x, x + w), max(y, y + h), 0.01).
    static ZelBox Bounds(int nAlignment, float fWidth, float fHeight);
    // The text to draw within fMaxWidth (no limit when it is 0 or less): the
    // characters are summed in order; at the first one that makes the sum
    // reach the maximum the text is cut after it and its last three
    // characters (all when fewer) become '.'.
    static std::string FitToWidth(const ZelBitmapFont& font, const char* pText, float fScale, float fMaxWidth);
};

#pragma once

#include "ZelBox.h"

// The abstract drawer of single-line labels.
class ZelBaseText
{
public:
    virtual ~ZelBaseText();

    // Anchor code 0 to 11 (see ZelTextLayout).
    virtual void SetAlignment(int nAlignment) = 0;
    virtual int GetAlignment() const = 0;
    // Text height in drawing units.
    virtual void SetScale(float fScale) = 0;
    virtual float GetScale() const = 0;
    // The text's box about the drawing origin, as anchored.
    virtual ZelBox GetTextBounds(const char* pText) = 0;
    // Draws the text, cut to fMaxWidth when that is above 0.
    virtual void DrawText(const char* pText, float fMaxWidth) = 0;
};

#pragma once

// A colour as four floats, red, green, blue and alpha, each 0..1.
struct ZelRgba
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    ZelRgba() = default;
    ZelRgba(float fRed, float fGreen, float fBlue, float fAlpha) : r(fRed), g(fGreen), b(fBlue), a(fAlpha) {}
};

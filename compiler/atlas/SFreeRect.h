#pragma once

// A free rectangle of a page being packed: its size and its corner with the
// smallest coordinates, in page pixels.
struct SFreeRect
{
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fX = 0.0f;
    float m_fY = 0.0f;

    float Area() const { return m_fWidth * m_fHeight; }
};

#pragma once

// The matrices a viewport's projection loads, built as values (column-major,
// the translation in elements 12-14) so that the view logic runs and is
// tested without a GL context.
struct ViewMatrices
{
    double m_adProjection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double m_adModelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The projection restricted to the 6 x 6 pixel region about the pointer;
    // built only for a pick pass.
    double m_adPickProjection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool m_bPick = false;
    bool m_bOrthographic = false;
};

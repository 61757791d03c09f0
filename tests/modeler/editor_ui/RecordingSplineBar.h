/*
 * Keeps undo pushes as a count, and coordinate and edit reports as lists in call order, for a test
 * to compare.
 */
#pragma once

#include "ISplineEditorBar.h"

#include <vector>

// Records what the curve editor reports to its window.
class RecordingSplineBar : public ISplineEditorBar
{
public:
    struct Coordinates
    {
        bool bXEnabled;
        float fX;
        bool bYEnabled;
        float fY;
    };

    void PushCurveUndo() override { ++m_nUndo; }
    void ShowCoordinates(bool bXEnabled, float fX, bool bYEnabled, float fY) override
    {
        // The numbers are stored even when their enabled flag is false.
        m_vCoordinates.push_back({bXEnabled, fX, bYEnabled, fY});
    }
    void CurveEdited(bool bWithLevel) override { m_vEdits.push_back(bWithLevel); }

    int m_nUndo = 0;
    std::vector<Coordinates> m_vCoordinates;
    std::vector<bool> m_vEdits;
};

#pragma once

#include "ZelGrid.h"

#include <memory>

class CViewportLayout;

// The grids of a display system's four slots and their snapping. A setting
// goes to every grid, or to the current slot's alone when the grid settings
// do not apply to all.
class CViewGrids
{
public:
    static constexpr int SLOT_COUNT = 4;

    // Reads the current slot from the layout (not owned, outlives the grids).
    explicit CViewGrids(const CViewportLayout& layout);
    CViewGrids(const CViewGrids&) = delete;
    CViewGrids& operator=(const CViewGrids&) = delete;

    ZelGrid* GetGrid(int nSlot) const { return m_apGrid[nSlot].get(); }
    const ZelGrid& GetCurrent() const;

    void SetApplyToAll(bool bAll) { m_bApplyToAll = bAll; }
    // The colour always goes to every grid.
    void SetColor(const float afColor[4]);
    void SetLineStyle(int nStyle);
    void SetShown(bool bShown);
    void SetSpacing(int nSpacing);
    // The current grid's shown switch.
    bool IsShown() const;

    // Each changes one member of the current grid's pair (switch, units) and
    // writes the pair to the target grids.
    void SetTransSnapEnabled(bool bOn);
    void SetTransSnapSpacing(float fSpacing);
    void SetRotSnapEnabled(bool bOn);
    void SetRotSnapUnits(float fUnits);
    void SetScaleSnapEnabled(bool bOn);
    void SetScaleSnapUnits(float fUnits);

private:
    template <typename Function> void ForTargetGrids(Function function);
    using SnapGetter = void (ZelGrid::*)(bool&, float&) const;
    using SnapSetter = void (ZelGrid::*)(bool, float);
    // Null leaves that member of the pair as the current grid has it.
    void SetSnap(SnapGetter get, SnapSetter set, const bool* pOn, const float* pUnits);

    const CViewportLayout& m_layout;
    std::unique_ptr<ZelGrid> m_apGrid[SLOT_COUNT];
    bool m_bApplyToAll = true;
};

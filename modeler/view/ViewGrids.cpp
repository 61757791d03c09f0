/*
 * Owns one grid per viewport slot and passes settings on to them. Most setters go through
 * ForTargetGrids, which picks either all grids or the current slot's according to the apply-to-all
 * switch; colour bypasses it. The layout is asked for the current slot at each call, so a change
 * of slot takes effect at once. Snap changes first read the current grid's pair, because a grid
 * takes switch and units together.
 */
#include "view/ViewGrids.h"

#include "view/ViewportLayout.h"

// The layout's slot number indexes the grid array directly, so both classes must agree on the
// count.
static_assert(CViewGrids::SLOT_COUNT == CViewportLayout::SLOT_COUNT, "one grid per slot");

namespace
{
void ConfigureGrid(ZelGrid& grid)
{
    grid.ResetView();
    grid.SetDensity(1.0f);
    grid.SetSpacing(10);
    grid.SetMapSize(100, 100);
    grid.PopZoom();
    // Snapping starts switched off but already has units, so turning it on later through SetSnap
    // has a step size to keep.
    grid.SetTransSnap(false, 1.0f);
    grid.SetRotSnap(false, 5.0f);
    grid.SetScaleSnap(false, 0.1f);
    grid.SetZoomThreshold(0.0f);
}
} // namespace

CViewGrids::CViewGrids(const CViewportLayout& layout) : m_layout(layout)
{
    for (auto& pGrid : m_apGrid)
    {
        pGrid = std::make_unique<ZelGrid>();
        ConfigureGrid(*pGrid);
    }
}

const ZelGrid& CViewGrids::GetCurrent() const
{
    // The slot is not range checked: the layout must hold a value from 0 to 3.
    return *m_apGrid[m_layout.GetCurrentSlot()];
}

template <typename Function> void CViewGrids::ForTargetGrids(Function function)
{
    if (!m_bApplyToAll)
    {
        function(*m_apGrid[m_layout.GetCurrentSlot()]);
        return;
    }
    for (auto& pGrid : m_apGrid)
        function(*pGrid);
}

void CViewGrids::SetColor(const float afColor[4])
{
    const ZelRgba color(afColor[0], afColor[1], afColor[2], afColor[3]);
    for (auto& pGrid : m_apGrid)
        pGrid->SetGridColor(color);
}

void CViewGrids::SetLineStyle(int nStyle)
{
    ForTargetGrids([nStyle](ZelGrid& grid) { grid.SetGridType(nStyle); });
}

void CViewGrids::SetShown(bool bShown)
{
    ForTargetGrids([bShown](ZelGrid& grid) { grid.SetRenderingEnabled(bShown); });
}

void CViewGrids::SetSpacing(int nSpacing)
{
    ForTargetGrids([nSpacing](ZelGrid& grid) { grid.SetSpacing(nSpacing); });
}

bool CViewGrids::IsShown() const
{
    return GetCurrent().IsRenderingEnabled();
}

void CViewGrids::SetSnap(SnapGetter get, SnapSetter set, const bool* pOn, const float* pUnits)
{
    // The current grid supplies whichever half the caller left out.
    bool bOn = false;
    float fUnits = 0.0f;
    (GetCurrent().*get)(bOn, fUnits);
    if (pOn != nullptr)
        bOn = *pOn;
    if (pUnits != nullptr)
        fUnits = *pUnits;
    // The whole pair is written to every target, so the grids end up alike: if the current grid
    // has (off, 1) and the spacing is set to 2, another grid at (on, 5) also becomes (off, 2).
    ForTargetGrids([set, bOn, fUnits](ZelGrid& grid) { (grid.*set)(bOn, fUnits); });
}

void CViewGrids::SetTransSnapEnabled(bool bOn)
{
    SetSnap(&ZelGrid::GetTransSnap, &ZelGrid::SetTransSnap, &bOn, nullptr);
}

void CViewGrids::SetTransSnapSpacing(float fSpacing)
{
    SetSnap(&ZelGrid::GetTransSnap, &ZelGrid::SetTransSnap, nullptr, &fSpacing);
}

void CViewGrids::SetRotSnapEnabled(bool bOn)
{
    SetSnap(&ZelGrid::GetRotSnap, &ZelGrid::SetRotSnap, &bOn, nullptr);
}

void CViewGrids::SetRotSnapUnits(float fUnits)
{
    SetSnap(&ZelGrid::GetRotSnap, &ZelGrid::SetRotSnap, nullptr, &fUnits);
}

void CViewGrids::SetScaleSnapEnabled(bool bOn)
{
    SetSnap(&ZelGrid::GetScaleSnap, &ZelGrid::SetScaleSnap, &bOn, nullptr);
}

void CViewGrids::SetScaleSnapUnits(float fUnits)
{
    SetSnap(&ZelGrid::GetScaleSnap, &ZelGrid::SetScaleSnap, nullptr, &fUnits);
}

#pragma once

#include "view/ViewStateXml.h"

class C3dDisplaySystem;

// A display system's four slots (projection type, grid, projection) as the
// view state in the window's XML reads and writes them.
class CDisplayViewStateSlots : public CViewStateSlots
{
public:
    // The display system owns this and outlives it.
    explicit CDisplayViewStateSlots(C3dDisplaySystem& display) : m_display(display) {}

    int GetSlotProjectionType(int nSlot) override;
    void SetSlotProjectionType(int nSlot, int nType) override;
    ZelGrid* GetSlotGrid(int nSlot) override;
    void WriteSlotProjection(int nSlot, ZelMasterXMLInterface& xml) override;
    bool ReadSlotProjection(int nSlot, ZelMasterXMLInterface& xml) override;
    void ResetSlotToPerspective(int nSlot) override;
    void ReportViewStateError(const char* pText) override;

private:
    C3dDisplaySystem& m_display;
};

#pragma once

class ZelGrid;
class ZelMasterXMLInterface;

// The four viewports of a display system as its view state reads and
// writes them.
class CViewStateSlots
{
public:
    virtual ~CViewStateSlots() = default;
    virtual int GetSlotProjectionType(int nSlot) = 0;
    // Replaces the slot's projection by one of the type; an unknown type
    // keeps it.
    virtual void SetSlotProjectionType(int nSlot, int nType) = 0;
    virtual ZelGrid* GetSlotGrid(int nSlot) = 0;
    virtual void WriteSlotProjection(int nSlot, ZelMasterXMLInterface& xml) = 0;
    virtual bool ReadSlotProjection(int nSlot, ZelMasterXMLInterface& xml) = 0;
    // A projection that could not read its element gives way to a fresh
    // perspective view.
    virtual void ResetSlotToPerspective(int nSlot) = 0;
    virtual void ReportViewStateError(const char* pText) = 0;
};

// The display system's own part of the view state.
struct ViewState
{
    float m_fAutoNear = 0.1f;
    float m_fAutoFar = 100.0f;
    int m_nCurrentSlot = 2;
};

// Appends the view state below the cursor: clipping distances, the four
// projection types, grids and projections, and the current slot.
void WriteViewState(ZelMasterXMLInterface& xml, CViewStateSlots& slots, const ViewState& state);
// Reads what WriteViewState wrote; a missing element is reported and leaves
// its part as it was. While an undo applies the projection types stay. A
// current slot outside the four reads as the upper right one. False when the
// element held no projection types, grid or projection: nothing placed the
// views.
bool ReadViewState(ZelMasterXMLInterface& xml, CViewStateSlots& slots, ViewState& state, bool bApplyingUndo);

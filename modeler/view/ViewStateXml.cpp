/*
 * Saves and restores the state of four viewports as XML elements, reaching the viewports through
 * the CViewStateSlots interface. Writer and reader share the name tables, so both use the same
 * element for a slot. The XML object has a cursor: each child entered must be left with ToParent
 * before the next sibling is handled. On reading, projection types come before the projections,
 * since each projection reads its element into the slot as the type step left it.
 */
#include "view/ViewStateXml.h"

#include "ZelGrid.h"
#include "ZelMasterXMLInterface.h"

#include <string>

namespace
{
constexpr int SLOT_COUNT = 4;
constexpr int UPPER_RIGHT = 2;
// All tables are indexed by slot number: upper left 0, lower left 1, upper right 2, lower right 3.
// Reordering one would attach data to the wrong viewport.
const char* const kapTypeNames[SLOT_COUNT] = {"PT_UPPER_LEFT", "PT_LOWER_LEFT", "PT_UPPER_RIGHT", "PT_LOWER_RIGHT"};
// Used for a slot whose type value is absent although the Projection_Types element exists.
const int kaiDefaultTypes[SLOT_COUNT] = {1, 2, 0, 3};
const char* const kapGridNames[SLOT_COUNT] = {"Grid_Upper_Left", "Grid_Lower_Left", "Grid_Upper_Right",
                                              "Grid_Lower_Right"};
const char* const kapProjectionNames[SLOT_COUNT] = {"Projection_Upper_Left", "Projection_Lower_Left",
                                                    "Projection_Upper_Right", "Projection_Lower_Right"};

void ReportMissing(CViewStateSlots& slots, const char* pName)
{
    const std::string strText = std::string("Failed to locate node '") + pName + "'\n";
    slots.ReportViewStateError(strText.c_str());
}
} // namespace

void WriteViewState(ZelMasterXMLInterface& xml, CViewStateSlots& slots, const ViewState& state)
{
    xml.WriteFloat("Near_Clip", state.m_fAutoNear);
    xml.WriteFloat("Far_Clip", state.m_fAutoFar);
    // ToParent belongs inside the success branch: without a new child the cursor has not gone
    // down, and going up would leave the view state element.
    if (xml.AddChild("Projection_Types"))
    {
        for (int i = 0; i < SLOT_COUNT; ++i)
            xml.WriteInt(kapTypeNames[i], slots.GetSlotProjectionType(i));
        xml.ToParent();
    }
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        if (!xml.AddChild(kapGridNames[i]))
            continue;
        slots.GetSlotGrid(i)->Write(xml);
        xml.ToParent();
    }
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        if (!xml.AddChild(kapProjectionNames[i]))
            continue;
        slots.WriteSlotProjection(i, xml);
        xml.ToParent();
    }
    xml.WriteInt("Current_Projection", state.m_nCurrentSlot);
}

bool ReadViewState(ZelMasterXMLInterface& xml, CViewStateSlots& slots, ViewState& state, bool bApplyingUndo)
{
    // Set by types, grids or projections alone; clip distances and the current slot fall back to
    // defaults and do not count.
    bool bHeldView = false;
    state.m_fAutoNear = xml.ReadFloat("Near_Clip", 0.1f);
    state.m_fAutoFar = xml.ReadFloat("Far_Clip", 100.0f);
    // During an undo the types are neither read nor reported as missing, so the result then
    // depends on grids and projections.
    if (!bApplyingUndo)
    {
        if (xml.ToChild("Projection_Types"))
        {
            bHeldView = true;
            // All four types are collected and the cursor is moved back up before any slot is
            // changed.
            int aiTypes[SLOT_COUNT];
            for (int i = 0; i < SLOT_COUNT; ++i)
                aiTypes[i] = xml.ReadInt(kapTypeNames[i], kaiDefaultTypes[i]);
            xml.ToParent();
            for (int i = 0; i < SLOT_COUNT; ++i)
                slots.SetSlotProjectionType(i, aiTypes[i]);
        }
        else
        {
            ReportMissing(slots, "Projection_Types");
        }
    }
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        if (!xml.ToChild(kapGridNames[i]))
        {
            ReportMissing(slots, kapGridNames[i]);
            // A missing grid does not end the loop; the remaining slots are still read.
            continue;
        }
        bHeldView = true;
        slots.GetSlotGrid(i)->Read(xml);
        xml.ToParent();
    }
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        if (!xml.ToChild(kapProjectionNames[i]))
        {
            ReportMissing(slots, kapProjectionNames[i]);
            continue;
        }
        // The element's presence is what counts, even if the projection then fails to read it.
        bHeldView = true;
        const bool bRead = slots.ReadSlotProjection(i, xml);
        // Leaves the element on success and failure alike, so the next slot's lookup starts from
        // the right level.
        xml.ToParent();
        if (!bRead)
            slots.ResetSlotToPerspective(i);
    }
    // The slot indexes the viewport arrays: a stray value must not reach them.
    const int nCurrent = xml.ReadInt("Current_Projection", UPPER_RIGHT);
    state.m_nCurrentSlot = nCurrent >= 0 && nCurrent < SLOT_COUNT ? nCurrent : UPPER_RIGHT;
    return bHeldView;
}

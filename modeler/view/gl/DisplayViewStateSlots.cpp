/*
 * Passes the window's view-state reads and writes on to the display system, one slot at a time;
 * nothing is stored here.
 */
#include "view/gl/DisplayViewStateSlots.h"

#include "view/gl/3dDisplaySystem.h"
#include "view/gl/Projection.h"

int CDisplayViewStateSlots::GetSlotProjectionType(int nSlot)
{
    return m_display.GetProjection(nSlot)->GetType();
}

void CDisplayViewStateSlots::SetSlotProjectionType(int nSlot, int nType)
{
    m_display.SetProjectionType(nSlot, nType);
}

ZelGrid* CDisplayViewStateSlots::GetSlotGrid(int nSlot)
{
    return m_display.GetGrids().GetGrid(nSlot);
}

void CDisplayViewStateSlots::WriteSlotProjection(int nSlot, ZelMasterXMLInterface& xml)
{
    m_display.GetProjection(nSlot)->WriteXml(xml);
}

// Reads into the projection the slot holds at that moment, so the slot's type has to be set before
// this call.
bool CDisplayViewStateSlots::ReadSlotProjection(int nSlot, ZelMasterXMLInterface& xml)
{
    return m_display.GetProjection(nSlot)->ReadXml(xml);
}

void CDisplayViewStateSlots::ResetSlotToPerspective(int nSlot)
{
    m_display.ResetToPerspective(nSlot);
}

void CDisplayViewStateSlots::ReportViewStateError(const char* pText)
{
    m_display.Report(true, pText);
}

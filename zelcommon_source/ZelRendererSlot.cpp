/*
 * Formats a slot's missing-renderer report and sends it through the application instance.
 */
#include "ZelRendererSlot.h"

#include "ZelSysApp.h"

void ZelReportMissingRenderer(const char* pName)
{
    ZelPrintf(ZelSysApp::Instance(), "<error> No %s is installed: nothing is drawn.\n", pName);
}

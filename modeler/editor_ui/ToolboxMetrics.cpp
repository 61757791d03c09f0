/*
 * Creates the shared metrics on first call and returns that same object afterwards.
 */
#include "ToolboxMetrics.h"

SToolboxMetrics& ToolboxMetrics()
{
    static SToolboxMetrics metrics;
    return metrics;
}

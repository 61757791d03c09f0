#pragma once

#include "RecordingEditorHost.h"

// The recording host, under the name the property bar's tests know it by:
// it records the bar's requests to the program in m_vRequests.
class BarTestHost : public RecordingEditorHost
{
};

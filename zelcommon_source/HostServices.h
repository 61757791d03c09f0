#pragma once

#include "HostActivity.h"
#include "HostConsole.h"
#include "HostPaths.h"
#include "HostProgress.h"
#include "HostQuestions.h"
#include "HostRefreshRequests.h"
#include "HostUndoSink.h"
#include "HostViewState.h"

// Every service the model code asks of its host, handed down by whoever made
// the model (the application, a tool, a test). Code that needs one service
// takes that one.
class HostServices : public HostConsole,
                     public HostUndoSink,
                     public HostRefreshRequests,
                     public HostActivity,
                     public HostViewState,
                     public HostPaths,
                     public HostProgress,
                     public HostQuestions
{
};

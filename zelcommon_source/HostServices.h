#pragma once

#include "HostActivity.h"
#include "HostAssetPaneRequests.h"
#include "HostComputeControl.h"
#include "HostConsole.h"
#include "HostGenerationEditorRequests.h"
#include "HostNavigationScheme.h"
#include "HostPaths.h"
#include "HostProgress.h"
#include "HostQuestions.h"
#include "HostRefreshRequests.h"
#include "HostTimelineRequests.h"
#include "HostTreeWindowRequests.h"
#include "HostUndoSink.h"
#include "HostViewState.h"

// Every service a tree model asks of its host, handed down by whoever made
// the model (the application, a tool, a test). Code that needs one service
// takes that one. The roles every program has (console, undo, refresh
// requests, paths, progress, run state, input) are shared with the
// application interface (ZelSysApp) as virtual bases, so a program that is
// both implements each once.
class HostServices : public virtual HostConsole,
                     public virtual HostUndoSink,
                     public virtual HostRefreshRequests,
                     public virtual HostPaths,
                     public virtual HostProgress,
                     public HostActivity,
                     public HostViewState,
                     public HostComputeControl,
                     public HostQuestions,
                     public HostTreeWindowRequests,
                     public HostGenerationEditorRequests,
                     public HostAssetPaneRequests,
                     public HostTimelineRequests,
                     public HostNavigationScheme
{
};

#pragma once

// The console view is shared with the Compiler; the Modeler's setup is its
// default (ModelerConsoleSetup adds the Modeler's file dialog).
#include "editor_ui/CConsoleView.h"

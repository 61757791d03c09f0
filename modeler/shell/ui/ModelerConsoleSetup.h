#pragma once

#include "CConsoleView.h"

// The Modeler's console: the default setup, saved through the Modeler's
// file dialogs (which remember their folder per filter).
SConsoleViewSetup ModelerConsoleSetup();

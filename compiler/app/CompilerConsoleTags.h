#pragma once

#include "ConsoleTagReader.h"

#include <vector>

// The Compiler's console tags: the Modeler's markers, counted as warnings
// and errors, and the exporters' progress tags, which show nothing. A fatal
// error relayed from an exporter is shown and counted but ends nothing, so
// that unsaved settings are never lost to it.
const std::vector<SConsoleTag>& CompilerConsoleTags();

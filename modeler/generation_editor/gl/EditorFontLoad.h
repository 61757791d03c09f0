#pragma once

#include <string>

// Loads the process-wide text font from the application's data folder into
// the current GL context's share group; nothing when it is loaded already.
// False when the font could not be loaded (a failed read prints its reason).
bool LoadEditorFont(const std::string& strAppDirectory);

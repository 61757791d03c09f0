#pragma once

#include "import/SImportLimits.h"
#include "import/TimeLimitedChild.h"

#include <string>

// Why the reading process gave back no records for the file at strPath, as
// the user reads it: the limit it was stopped at, or what ended it. A crash
// is the scene library failing on the file, with the signal as detail.
std::string SceneReadingFailure(const SChildAnswer& child, const std::string& strPath, const SImportLimits& limits);

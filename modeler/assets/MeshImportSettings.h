#pragma once

#include "import/SImportLimits.h"

// The limits every mesh file import is held to: an application setting
// (defaults from SImportLimits), read by mesh loading on the GUI thread and
// handed to each reader it runs.
const SImportLimits& GetMeshImportLimits();
void SetMeshImportLimits(const SImportLimits& limits);

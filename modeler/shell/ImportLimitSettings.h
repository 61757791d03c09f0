#pragma once

#include "import/SImportLimits.h"

class QSettings;

// The import limits in the Modeler's settings store, under "import/": the
// largest file in bytes, the vertices and faces a header may claim, and the
// seconds a reading may take. A key that is absent, or holds no usable
// value (not a number, or a negative or non-finite time), keeps the
// member's value.
void LoadImportLimits(const QSettings& store, SImportLimits& limits);
void SaveImportLimits(QSettings& store, const SImportLimits& limits);

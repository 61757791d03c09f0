/*
 * Defines the material export flag, which starts out false.
 */
#include "forces/MaterialExportFlag.h"

bool g_bMaterialExport = false;

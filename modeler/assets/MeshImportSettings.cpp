/*
 * Keeps one shared set of import limits, default-built on first use and replaced whole when set.
 */
#include "assets/MeshImportSettings.h"

namespace
{
SImportLimits& Limits()
{
    static SImportLimits s_limits;
    return s_limits;
}
} // namespace

const SImportLimits& GetMeshImportLimits()
{
    return Limits();
}

void SetMeshImportLimits(const SImportLimits& limits)
{
    Limits() = limits;
}

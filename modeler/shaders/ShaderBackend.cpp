/*
 * Holds the process-wide backend pointer without owning it; installing null removes the backend
 * again.
 */
#include "shaders/ShaderBackend.h"

namespace
{
ShaderBackend* s_pBackend = nullptr;
} // namespace

ShaderBackend::~ShaderBackend() = default;

void ShaderBackend::Install(ShaderBackend* pBackend)
{
    s_pBackend = pBackend;
}

ShaderBackend* ShaderBackend::Get()
{
    return s_pBackend;
}

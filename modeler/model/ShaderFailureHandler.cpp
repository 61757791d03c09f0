/*
 * Keeps the most recently installed handler in a plain pointer, without ownership; Get returns
 * null before the first Install.
 */
#include "model/ShaderFailureHandler.h"

namespace
{
ShaderFailureHandler* s_pHandler = nullptr;
} // namespace

ShaderFailureHandler::~ShaderFailureHandler() = default;

void ShaderFailureHandler::Install(ShaderFailureHandler* pHandler)
{
    s_pHandler = pHandler;
}

ShaderFailureHandler* ShaderFailureHandler::Get()
{
    return s_pHandler;
}

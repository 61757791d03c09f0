#pragma once

#include "shaders/ShaderBackend.h"

#include <string>

// The text that tells the user why the preview shaders failed to load: the
// card's shortfalls when its limits are below what the shaders need, else
// the likely reasons.
namespace ShaderFailureMessage
{
constexpr int kMinVaryingVectors = 7;
constexpr int kMinVertexUniformComponents = 368;

std::string Build(const ShaderBackend::Limits& limits);
} // namespace ShaderFailureMessage

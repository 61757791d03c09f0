#pragma once

#include <cstdint>
#include <vector>

// Deletes the GL texture names in one call on the current context; false
// (nothing deleted) without a current context.
bool DeleteTextureNames(const std::vector<uint32_t>& vNames);

#pragma once

#include <array>
#include <string>

// The key of a material texture in its atlas: the file names of the
// material's Diffuse, Normal and Specular/Transmission layers, in that
// order. Keys order element by element with byte-wise string comparison.
using AtlasTextureKey = std::array<std::string, 3>;

// The text of a switched-off layer: the third name of a material that uses
// neither specular nor transmission.
inline constexpr const char* kDisabledLayerName = "<DISABLED>";

#pragma once

#include <string>

struct SRawTree;

// Checks the loaded geometry before anything is built from it. An item (one
// draw call's share of a level) is damaged when its index count is not a
// multiple of 3 (quads: 4), when an index names a vertex outside its list, or
// when a vertex value read from a LOD geometry file is not finite; the first
// damaged item is reported as an error and fails the load, as does geometry
// without a material list. strPath names the raw tree file in the console
// lines.
bool CheckRawGeometry(const SRawTree& tree, const std::string& strPath);

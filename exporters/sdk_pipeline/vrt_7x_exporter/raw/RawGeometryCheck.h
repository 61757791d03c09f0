#pragma once

#include <string>

struct SRawTree;

// Makes the loaded geometry safe for the steps after loading: an item whose
// index count is not a multiple of 3 (quads: 4) or that names a vertex
// outside its list is dropped with a warning. False, reported, when geometry
// remains but the tree has no material for it. strPath names the raw tree
// file in the console lines.
bool CheckRawGeometry(SRawTree& tree, const std::string& strPath);

#pragma once

#include <string>

// The next numbered name of a settings file: "forest.vqs" gives
// "forest_001.vqs", "forest_001.vqs" "forest_002.vqs", "forest_v2.vqs"
// "forest_v2_001.vqs" and "forest_.vqs" "forest_001.vqs". The extension is
// the file name's own: a dot in a folder name is none, and a name without
// one gets none.
std::string IncrementalSaveName(const std::string& strPath);

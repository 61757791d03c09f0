#pragma once

#include <string>
#include <vector>

// Atlas and tree names become folder and file names below the output
// folder. A name that could leave it or name no file (empty, ".", "..", or
// holding '/' or '\') is refused.
bool IsSafeOutputName(const std::string& strName);

// The error text for the document's atlases and trees: one line per atlas or
// tree whose name is not safe, and per tree name used twice in one atlas;
// empty when every name is fine. vTreeNames holds one list per atlas.
std::string OutputNameErrors(const std::vector<std::string>& vAtlasNames,
                             const std::vector<std::vector<std::string>>& vTreeNames);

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

// The folder of an atlas's output below the output folder, ending with '/':
// "<output>/<atlas>/".
std::string AtlasOutputFolder(const std::string& strOutputFolder, const std::string& strAtlasName);

// The raw tree file of a tree in its atlas's output folder (which ends with a
// separator): "<atlas folder><tree>.xml". The compile writes it, the
// exporter reads it and the run deletes it, all by this name.
std::string RawTreeFilePath(const std::string& strAtlasFolder, const std::string& strTreeName);

// The file names an atlas's pages may have in its output folder: the atlas
// name, "_Billboards" for a billboard page, then a layer's suffix and the
// page's extension (a Targa, or DDS when compressed). A compile that writes
// the pages names none other.
std::vector<std::string> AtlasPageFileNames(const std::string& strAtlasName,
                                            const std::vector<std::string>& vLayerSuffixes);

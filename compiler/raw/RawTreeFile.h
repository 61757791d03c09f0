#pragma once

#include <string>

class CSettingsDocument;
class CSettingsTree;

// Writes the loaded tree as strAtlasFolder + name + ".xml" (the folder ends
// with a separator), with the document's scales, suffixes and extensions and
// the owning atlas's placements. True when the file was written; a tree
// without LODs (its model did not load) writes nothing, a failed save is
// reported. Called from the compile's worker threads, one tree each: it
// compacts that tree's geometry once per load and reads the document and the
// atlas, which must be up to date, and changes neither.
bool WriteRawTree(CSettingsTree& tree, const std::string& strAtlasFolder, CSettingsDocument& document);

#pragma once

#include <string>

class CTreeModel;

// The command line's raw export: the file "<folder>/<base>_LOD0.bin" beside
// strRawFile (its folder made absolute, its complete base name) receives
// the root node's raw geometry of level -1, then the block of every force
// that writes one, in list order. Only mesh forces write blocks today; a
// model without one gives an empty file.
//
// True when the whole file was written. Otherwise an "<error>" line says
// why and no file is left behind (none is made when the folder cannot be
// written).
bool ExportRawLodFile(CTreeModel& model, const std::string& strRawFile);

// The file ExportRawLodFile writes for strRawFile.
std::string RawLodFilePath(const std::string& strRawFile);

#pragma once

#include <string>

class CVrt70Exporter;

// Fills the run object and its configuration from the program's arguments
// (argument 0, the program's name, is passed over). Words that are no switch
// become raw tree file names; a value switch takes the next word whatever it
// looks like, and one that is the last word is ignored. The forest preset
// ("-verdaxforest") wins over the other switches wherever they stand.
void        ParseExporterCommandLine(CVrt70Exporter& exporter, int nArgCount, const char* const* apArgs);

// The run-time file of a raw tree file: the name up to its last '.' (only a
// '.' in the file name, not in a folder name) followed by ".vrt".
std::string VrtFileNameOf(const std::string& strRawTreeFilename);

#pragma once

#include "import/SImportLimits.h"

#include <string>
#include <vector>

// The reading process of the scene import: the Modeler starts the scene
// reader program with SceneReaderArguments, and the program hands its
// arguments to RunSceneReaderProcess, which reads the file through the scene
// library in that process and writes the answer (SceneImportAnswer) on the
// answer descriptor.

// The reading of one file, in this process: the answer's bytes, a refusal
// with its reason when the file is not read. Never throws.
std::string ReadSceneFileAnswer(const std::string& strPath, const SImportLimits& limits);

// The command line of the reader program for one file: the program, the
// file, then the file size, vertex and face limits.
std::vector<std::string> SceneReaderArguments(const std::string& strProgram, const std::string& strPath,
                                              const SImportLimits& limits);

// The reader program's work: 0 once the answer is written; 2, with a line on
// standard error, for arguments it does not take; 1 when the answer could not
// be written.
int RunSceneReaderProcess(int nArguments, const char* const* ppArguments);

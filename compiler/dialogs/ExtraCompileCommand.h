#pragma once

#include "dialogs/SExtraCompileCommand.h"
#include "dialogs/SExtraCompileFields.h"

#include <string>

// The shader compiler tool in the exporters folder beside the application
// folder (where the exporter descriptors are read from too).
QString ExtraCompileToolPath(const std::string& strAppFolder);

// The tool's command for the fields, one argument per word, no shell: "-p"
// and a name for each platform on (dx9, dx11, glsl, 360, ps3, other1,
// other2, in this order), the options text split as a shell would split it,
// "-extra" and the code when there is any, "-override_include_path" and the
// absolute include path when there is one, "-recurse", and the absolute
// path of the folder or file. Options with an unmatched quote give a problem.
SExtraCompileCommand BuildExtraCompileCommand(const SExtraCompileFields& fields, const std::string& strAppFolder);

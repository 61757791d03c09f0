#pragma once

#include <string>

namespace Verdaxion
{

// Expands the "#include" lines of a shader template so that the generated
// source is one self-contained text. Plain text work: no macro is evaluated
// and no conditional is honoured, so includes inside comments expand too.

// Deepest include nesting followed; deeper nesting (a cycle, as a rule)
// fails the expansion.
const int c_nMaxIncludeNesting = 64;

// The expanded text; empty when the text is empty, an included file cannot be
// read or the nesting goes deeper than c_nMaxIncludeNesting. strSourcePath
// names the file the text came from: its folder is searched, and it appears
// in messages. strIncludeFolder, when not empty, is searched first.
std::string PreprocessIncludes(const std::string& strSourcePath, const std::string& strText,
                               const std::string& strIncludeFolder);

// Reads the input file, expands it and writes the result to the output file.
// True when an expanded text was written; an empty result writes nothing.
bool        PreprocessFile(const std::string& strInputPath, const std::string& strOutputPath,
                           const std::string& strIncludeFolder);

} // namespace Verdaxion

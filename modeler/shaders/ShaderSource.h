#pragma once

#include <string>
#include <vector>

// Shader files as the shader manager reads them: lines with their line feeds
// and "#include" lines expanded in place.
namespace ShaderSource
{
// The file's lines, each with its line feed (the last may lack one), plus an
// empty line when the file ends with a line feed. False when the file cannot
// be opened.
bool ReadLines(const std::string& strPath, std::vector<std::string>& lines);

// Appends the file's text to strOutput with every line holding "#include"
// replaced by the lines of the file named between its first pair of double
// quotes. Included files are looked up beside the top-level file, also from
// inside other included files, and line numbers in messages count lines of
// the expanded text from 0. A file that includes itself, directly or through
// others, fails. On failure the reason is appended to strError and strOutput
// is left as it was.
bool Load(const std::string& strPath, std::string& strOutput, std::string& strError);
} // namespace ShaderSource

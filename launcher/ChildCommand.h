#pragma once

#include <string>
#include <vector>

// The program the launcher runs: the ".exe" of its own base name in its own
// folder, with the launcher's arguments.
struct SChildCommand
{
    std::string m_strProgram;
    std::vector<std::string> m_vArguments; // without the program
};

// The child's program path for the launcher's own file: the extension of
// the file name (after its last '.') is replaced by ".exe", or ".exe" is
// appended when the name has none. Empty when that is the launcher itself.
std::string ChildProgramPath(const std::string& strOwnPath);

// "Calling " and the program with its arguments, each in double quotes when
// it is empty or holds a blank, separated by blanks; no line feed.
std::string CallingLine(const SChildCommand& command);

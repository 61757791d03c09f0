#pragma once

#include <string>
#include <vector>

// A program to start and its arguments, each passed as it is: no shell
// reads them, so blanks and quotes in paths need no escaping.
struct SExporterCommand
{
    std::string m_strProgram;
    std::vector<std::string> m_vArguments;
};

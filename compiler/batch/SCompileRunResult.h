#pragma once

#include <string>
#include <vector>

// The end of a batch run: the console lines it printed, in order and
// without their line breaks (a last text without one is a line too), and the
// process exit code.
struct SCompileRunResult
{
    std::vector<std::string> m_vMessages;
    int m_nExitCode = 1;
};

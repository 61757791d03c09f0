#include "PassiveThreadWait.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
const char* const kWaitPolicy = "OMP_WAIT_POLICY";
} // namespace

bool RestartWithPassiveThreadWait(const char* pProgram, char* const* apArgv)
{
    // The user's choice stands, and the restarted program finds it set.
    if (std::getenv(kWaitPolicy) != nullptr)
        return true;
    if (pProgram == nullptr || apArgv == nullptr || apArgv[0] == nullptr)
        return false;
    if (setenv(kWaitPolicy, "passive", 1) != 0)
        return false;
    execv(pProgram, apArgv);
    // Not restarted: the runtime keeps the policy it read, so the variable
    // would only mislead child processes.
    unsetenv(kWaitPolicy);
    return false;
}

const char* OwnProgramFile()
{
    return "/proc/self/exe";
}

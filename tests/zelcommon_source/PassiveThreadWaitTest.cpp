/*
 * Checks a call that restarts the program with OMP_WAIT_POLICY set to passive unless the user has
 * already set that variable. A successful restart replaces the process, so each case runs in a
 * forked child whose standard output is a pipe, and the parent compares the text it collects.
 */
#include "PassiveThreadWait.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct SRestartCase
{
    const char* m_pName;
    const char* m_pUsersPolicy; // nullptr: not set
    const char* m_pProgram;
    const char* m_pExpected; // what the child writes
};

// Runs the restart in a child process whose restarted program prints the
// policy it was given; a child that was not restarted prints what the call
// returned and the policy it is left with.
std::string RunInChild(const SRestartCase& c)
{
    int aiPipe[2];
    if (pipe(aiPipe) != 0)
        return "no pipe";
    const pid_t nChild = fork();
    if (nChild == 0)
    {
        // Standard output stays open across an exec, so the restarted shell writes into the same
        // pipe.
        dup2(aiPipe[1], STDOUT_FILENO);
        close(aiPipe[0]);
        close(aiPipe[1]);
        if (c.m_pUsersPolicy != nullptr)
            setenv("OMP_WAIT_POLICY", c.m_pUsersPolicy, 1);
        else
            unsetenv("OMP_WAIT_POLICY");
        char acShell[] = "sh";
        char acOption[] = "-c";
        char acScript[] = "printf 'restarted:%s' \"$OMP_WAIT_POLICY\"";
        char* apArgv[] = {acShell, acOption, acScript, nullptr};
        // After a successful restart nothing below runs, and the shell's line is the whole output.
        const bool bResult = RestartWithPassiveThreadWait(c.m_pProgram, apArgv);
        const char* pLeft = std::getenv("OMP_WAIT_POLICY");
        std::printf("returned:%d left:%s", bResult ? 1 : 0, pLeft != nullptr ? pLeft : "unset");
        std::fflush(stdout);
        // _exit skips the exit handlers and stdio flushing inherited from the test process, hence
        // the explicit flush before it.
        _exit(0);
    }
    // The parent must drop its own write end, or read would never report end of file and the loop
    // would hang.
    close(aiPipe[1]);
    std::string strOutput;
    char acBuffer[256];
    ssize_t nRead = 0;
    while ((nRead = read(aiPipe[0], acBuffer, sizeof(acBuffer))) > 0)
        strOutput.append(acBuffer, static_cast<size_t>(nRead));
    close(aiPipe[0]);
    int nStatus = 0;
    waitpid(nChild, &nStatus, 0);
    return strOutput;
}
} // namespace

TEST(RestartWithPassiveThreadWait, RestartsOnlyWithoutTheUsersPolicy)
{
    // A policy set by the user counts as success without a restart, hence returned:1. A failed
    // restart gives 0 and leaves the variable unset.
    const SRestartCase aCases[] = {
        {"not set: restarted passive", nullptr, "/bin/sh", "restarted:passive"},
        {"the user's policy stands", "active", "/bin/sh", "returned:1 left:active"},
        {"an empty policy is the user's too", "", "/bin/sh", "returned:1 left:"},
        {"no program: runs on, nothing left set", nullptr, "/nonexistent/program", "returned:0 left:unset"},
        {"no program name: runs on", nullptr, nullptr, "returned:0 left:unset"},
    };
    for (const SRestartCase& c : aCases)
        EXPECT_EQ(RunInChild(c), c.m_pExpected) << c.m_pName;
}

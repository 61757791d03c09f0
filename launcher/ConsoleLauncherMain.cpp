/*
 * Runs a sibling program as a child process and copies what it writes into its console pipe to
 * standard output. The child is first started in a held state, because the pipe is named for its
 * process id and has to exist before the program runs. Once the pipe and its relay thread are up,
 * the child is released and waited for; then the relay is drained, the pipe removed and the exit
 * code returned. The signal handler learns the child's id through a global.
 */
#include "ConsoleLauncherMain.h"

#include "ChildCommand.h"
#include "ConsolePipe.h"
#include "SuspendedChild.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace
{
// Zero means there is no child to signal. The type lets the handler read the value while the main
// flow changes it.
volatile sig_atomic_t g_nChildId = 0;

// Signals that would end the launcher go to the child instead; the launcher
// ends with it and cleans up behind it.
void ForwardSignal(int nSignal)
{
    if (g_nChildId > 0)
        kill(static_cast<pid_t>(g_nChildId), nSignal);
}

void InstallSignalForwarding(pid_t nChildId)
{
    // Stored before the handlers go in, so a signal that arrives at once already finds its target.
    g_nChildId = nChildId;
    struct sigaction action = {};
    action.sa_handler = ForwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int nSignal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaction(nSignal, &action, nullptr);
    // A closed console must not end the launcher while the child still writes.
    signal(SIGPIPE, SIG_IGN);
}

std::string OwnProgramPath(const char* pArgument0)
{
    char acPath[PATH_MAX];
    // readlink adds no terminator, so the returned length bounds the string.
    const ssize_t nLength = readlink("/proc/self/exe", acPath, sizeof(acPath) - 1);
    if (nLength > 0)
        return std::string(acPath, static_cast<size_t>(nLength));
    return pArgument0 != nullptr ? pArgument0 : "";
}

int Fail(const char* pMessage)
{
    std::fprintf(stderr, "%s\n", pMessage);
    std::fflush(stderr);
    return 1;
}
} // namespace

int ConsoleLauncherMain(int nArgc, char** apArgv)
{
    const std::string strOwnPath = OwnProgramPath(nArgc > 0 ? apArgv[0] : nullptr);
    SChildCommand command;
    command.m_strProgram = ChildProgramPath(strOwnPath);
    for (int nArgument = 1; nArgument < nArgc; ++nArgument)
        command.m_vArguments.push_back(apArgv[nArgument]);

    SChildCommand shown = command;
    // Without a child path the launcher's own path is shown, while command keeps its empty program
    // and makes Start fail.
    if (shown.m_strProgram.empty())
        shown.m_strProgram = strOwnPath;
    std::printf("%s\n", CallingLine(shown).c_str());
    // The relay writes straight to the descriptor, past stdio's buffer; unflushed, this line could
    // come out after the child's output.
    std::fflush(stdout);

    CSuspendedChild child;
    if (!child.Start(command))
        return Fail("ERROR: Could not create process.");
    InstallSignalForwarding(child.GetId());

    CConsolePipe pipe(STDOUT_FILENO);
    if (!pipe.Create(child.GetId()))
    {
        child.Kill();
        return Fail("ERROR: Could not create named pipes.");
    }
    if (!pipe.StartRelay())
    {
        child.Kill();
        pipe.Close();
        return Fail("ERROR: Could not create named pipes.");
    }
    if (!child.Release())
    {
        // A failed Release has already reaped the child, so just the relay and the pipe are left
        // to end.
        pipe.FinishRelay();
        pipe.Close();
        return Fail("ERROR: Could not create process.");
    }
    const int nExitCode = child.Wait();
    // The child is reaped and its id may be given to another process, so forwarding stops here.
    g_nChildId = 0;
    pipe.FinishRelay();
    pipe.Close();
    return nExitCode;
}

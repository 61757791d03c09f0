/*
 * Forks a child that blocks on a start pipe until the launcher sends one byte, and then executes
 * the program. A second pipe, closed by a successful exec, reports the outcome: it ends without
 * data on success and carries errno on failure. The order is Start, Release, Wait, with Kill as
 * the way out while the child is not yet reaped. m_nId is positive just as long as there is a
 * child to reap; whichever call reaps it sets the id back to -1.
 */
#include "SuspendedChild.h"

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
void CloseFd(int& nFd)
{
    if (nFd >= 0)
        close(nFd);
    nFd = -1;
}

int WaitStatus(pid_t nId)
{
    int nStatus = 0;
    while (waitpid(nId, &nStatus, 0) < 0)
    {
        if (errno != EINTR)
            return 1;
    }
    if (WIFEXITED(nStatus))
        return WEXITSTATUS(nStatus);
    // Death by SIGKILL, signal 9, for example, is returned as 137.
    if (WIFSIGNALED(nStatus))
        return 128 + WTERMSIG(nStatus);
    return 1;
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void RunChild(int nStartRead, int nExecWrite, int nNull, const char* pProgram,
                           char* const* apArguments)
{
    // A copy made by dup2 does not inherit close-on-exec, so the program keeps these two while the
    // other descriptors opened in Start close at exec.
    if (dup2(nNull, STDIN_FILENO) < 0 || dup2(nNull, STDOUT_FILENO) < 0)
        _exit(127);
    char cByte = 0;
    ssize_t nRead;
    do
        nRead = read(nStartRead, &cByte, 1);
    while (nRead < 0 && errno == EINTR);
    if (nRead == 1)
    {
        execv(pProgram, apArguments);
        // Reached when execv has failed, since on success it does not return.
        const int nError = errno;
        ssize_t nWritten;
        do
            nWritten = write(nExecWrite, &nError, sizeof(nError));
        while (nWritten < 0 && errno == EINTR);
    }
    _exit(127);
}
} // namespace

CSuspendedChild::~CSuspendedChild()
{
    if (m_nId > 0)
        Kill();
    CloseFd(m_nStartPipe);
    CloseFd(m_nExecPipe);
}

bool CSuspendedChild::Start(const SChildCommand& command)
{
    struct stat info;
    if (command.m_strProgram.empty() || stat(command.m_strProgram.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        access(command.m_strProgram.c_str(), X_OK) != 0)
        return false;

    // Everything the child needs is made before the fork.
    std::vector<char*> vArguments;
    // The pointers refer to the strings inside command, which outlives the fork; execv does not
    // modify them.
    vArguments.push_back(const_cast<char*>(command.m_strProgram.c_str()));
    for (const std::string& strArgument : command.m_vArguments)
        vArguments.push_back(const_cast<char*>(strArgument.c_str()));
    // execv finds the end of the arguments by this null pointer.
    vArguments.push_back(nullptr);

    int anStart[2];
    int anExec[2];
    const int nNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nNull < 0)
        return false;
    if (pipe2(anStart, O_CLOEXEC) != 0)
    {
        close(nNull);
        return false;
    }
    if (pipe2(anExec, O_CLOEXEC) != 0)
    {
        close(nNull);
        close(anStart[0]);
        close(anStart[1]);
        return false;
    }
    const pid_t nId = fork();
    if (nId == 0)
        RunChild(anStart[0], anExec[1], nNull, command.m_strProgram.c_str(), vArguments.data());
    close(nNull);
    close(anStart[0]);
    // The launcher's copy of the report pipe's write end has to go, or the read in Release would
    // never see the end of the pipe.
    close(anExec[1]);
    if (nId < 0)
    {
        close(anStart[1]);
        close(anExec[0]);
        return false;
    }
    m_nId = nId;
    m_nStartPipe = anStart[1];
    m_nExecPipe = anExec[0];
    return true;
}

bool CSuspendedChild::Release()
{
    const char cGo = 1;
    ssize_t nWritten;
    do
        nWritten = write(m_nStartPipe, &cGo, 1);
    while (nWritten < 0 && errno == EINTR);
    CloseFd(m_nStartPipe);

    // The report pipe closes without a word when exec succeeds.
    int nError = 0;
    // This read blocks until exec closes the child's write end, giving 0 bytes, or until the error
    // number arrives.
    ssize_t nRead;
    do
        nRead = read(m_nExecPipe, &nError, sizeof(nError));
    while (nRead < 0 && errno == EINTR);
    CloseFd(m_nExecPipe);
    if (nWritten == 1 && nRead == 0)
        return true;
    // The child leaves with 127 after a failed exec; reaping it here keeps it from staying behind
    // as a zombie.
    WaitStatus(m_nId);
    m_nId = -1;
    return false;
}

int CSuspendedChild::Wait()
{
    const int nCode = WaitStatus(m_nId);
    m_nId = -1;
    return nCode;
}

void CSuspendedChild::Kill()
{
    // kill with 0 or -1 would address the launcher's process group or every process it may signal,
    // so this guard must stay.
    if (m_nId <= 0)
        return;
    // SIGKILL cannot be caught or ignored, so the wait below ends whether the child is still held
    // or already runs its program.
    kill(m_nId, SIGKILL);
    WaitStatus(m_nId);
    m_nId = -1;
}

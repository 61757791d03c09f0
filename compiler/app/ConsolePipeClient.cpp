/*
 * Points standard output at a FIFO named after this process's own id. The path is examined with
 * lstat, opened without waiting until a reader is there, then examined again through the
 * descriptor, so the pipe written to is the one that was checked.
 */
#include "app/ConsolePipeClient.h"

#include "Formats/ConsolePipeName.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
bool IsOwnFifo(const struct stat& info)
{
    return S_ISFIFO(info.st_mode) && info.st_uid == geteuid();
}
} // namespace

int OpenConsolePipeForWriting(const std::string& strPath, int nRetryMilliseconds)
{
    struct stat info;
    if (lstat(strPath.c_str(), &info) != 0 || !IsOwnFifo(info))
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nRetryMilliseconds);
    int nFd = -1;
    for (;;)
    {
        // No O_CREAT: a missing pipe stays missing.
        nFd = open(strPath.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        // Only ENXIO is tried again. The deadline is tested after each attempt, so even a wait of
        // 0 ms opens once.
        if (nFd >= 0 || errno != ENXIO || std::chrono::steady_clock::now() >= deadline)
            break;
        // ENXIO: no reader yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (nFd < 0)
        return -1;
    // The file opened must be the one checked.
    struct stat opened;
    const int nFlags = fcntl(nFd, F_GETFL);
    // With O_NONBLOCK cleared, a full pipe makes a write wait instead of failing.
    if (fstat(nFd, &opened) != 0 || !IsOwnFifo(opened) || opened.st_dev != info.st_dev ||
        opened.st_ino != info.st_ino || nFlags < 0 || fcntl(nFd, F_SETFL, nFlags & ~O_NONBLOCK) != 0)
    {
        close(nFd);
        return -1;
    }
    return nFd;
}

bool ConnectStandardOutputToConsolePipe()
{
    const int nFd = OpenConsolePipeForWriting(ConsolePipeName(getpid()), 1000);
    if (nFd < 0)
        return false;
    // Text still buffered belongs to the old output; after dup2 it would go into the pipe.
    std::fflush(stdout);
    const bool bConnected = dup2(nFd, STDOUT_FILENO) == STDOUT_FILENO;
    close(nFd);
    if (bConnected)
        std::signal(SIGPIPE, SIG_IGN);
    return bConnected;
}

#include "ConsolePipe.h"

#include "Formats/ConsolePipeName.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
void CloseFd(int& nFd)
{
    if (nFd >= 0)
        close(nFd);
    nFd = -1;
}

bool MakeFifo(const std::string& strPath)
{
    if (mkfifo(strPath.c_str(), 0600) == 0)
        return true;
    struct stat info;
    if (errno != EEXIST || lstat(strPath.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode) || info.st_uid != geteuid())
        return false;
    // A FIFO a crashed run of this user left under a process id used again.
    return unlink(strPath.c_str()) == 0 && mkfifo(strPath.c_str(), 0600) == 0;
}
} // namespace

CConsolePipe::~CConsolePipe()
{
    if (m_relay.joinable())
        FinishRelay();
    Close();
}

bool CConsolePipe::Create(pid_t nChildId)
{
    m_strPath = ConsolePipeName(nChildId);
    if (!MakeFifo(m_strPath))
    {
        m_strPath.clear();
        return false;
    }
    m_nReadFd = open(m_strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    // The mode is exactly 0600 whatever the umask took away.
    if (m_nReadFd < 0 || fchmod(m_nReadFd, 0600) != 0 || pipe2(m_anWake, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        Close();
        return false;
    }
    return true;
}

bool CConsolePipe::StartRelay()
{
    if (m_nReadFd < 0)
        return false;
    try
    {
        m_relay = std::thread(&CConsolePipe::Relay, this);
    }
    catch (const std::system_error&)
    {
        return false;
    }
    return true;
}

void CConsolePipe::FinishRelay()
{
    m_bChildEnded = true;
    const char cByte = 1;
    ssize_t nWritten;
    do
        nWritten = write(m_anWake[1], &cByte, 1);
    while (nWritten < 0 && errno == EINTR);
    if (m_relay.joinable())
        m_relay.join();
}

void CConsolePipe::Close()
{
    CloseFd(m_nReadFd);
    CloseFd(m_anWake[0]);
    CloseFd(m_anWake[1]);
    if (!m_strPath.empty())
        unlink(m_strPath.c_str());
    m_strPath.clear();
}

void CConsolePipe::Output(const char* pBytes, size_t nBytes)
{
    while (nBytes > 0 && !m_bOutputBroken)
    {
        const ssize_t nWritten = write(m_nOutputFd, pBytes, nBytes);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
        {
            // Nobody reads the console any more; the pipe is still drained
            // so that the child never blocks on it.
            m_bOutputBroken = true;
            return;
        }
        pBytes += nWritten;
        nBytes -= static_cast<size_t>(nWritten);
    }
}

void CConsolePipe::Relay()
{
    char acBuffer[kRelayBytes];
    for (;;)
    {
        const ssize_t nRead = read(m_nReadFd, acBuffer, sizeof(acBuffer));
        if (nRead > 0)
        {
            Output(acBuffer, static_cast<size_t>(nRead));
            continue;
        }
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0 && errno != EAGAIN)
            return;
        // The pipe is empty: once the child has ended, nothing more comes.
        if (m_bChildEnded)
            return;
        // With no writer (none yet, or it closed) the FIFO reports a hang-up
        // at once, so then only the launcher's word is awaited, briefly.
        pollfd aPoll[2] = {{m_anWake[0], POLLIN, 0}, {m_nReadFd, POLLIN, 0}};
        const bool bNoWriter = nRead == 0;
        const int nTimeout = bNoWriter ? 20 : -1;
        if (poll(aPoll, bNoWriter ? 1 : 2, nTimeout) < 0 && errno != EINTR)
            return;
    }
}

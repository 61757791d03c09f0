#include "import/TimeLimitedChild.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The answer: its length, then its bytes.
using AnswerLength = uint64_t;

constexpr int kThrewCode = 3;
constexpr size_t kReadChunk = 64 * 1024;

bool WriteAll(int nFd, const char* pData, size_t nSize)
{
    while (nSize > 0)
    {
        const ssize_t nWritten = write(nFd, pData, nSize);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        pData += nWritten;
        nSize -= static_cast<size_t>(nWritten);
    }
    return true;
}

[[noreturn]] void RunChild(const std::function<std::string()>& work, int nWrite)
{
    std::string strAnswer;
    try
    {
        strAnswer = work();
    }
    catch (...)
    {
        _exit(kThrewCode);
    }
    const AnswerLength nLength = strAnswer.size();
    const bool bSent = WriteAll(nWrite, reinterpret_cast<const char*>(&nLength), sizeof(nLength)) &&
                       WriteAll(nWrite, strAnswer.data(), strAnswer.size());
    _exit(bSent ? 0 : 1);
}

int Reap(pid_t nChild)
{
    int nStatus = 0;
    while (waitpid(nChild, &nStatus, 0) < 0 && errno == EINTR)
    {
    }
    return nStatus;
}

std::string DescribeEnd(int nStatus)
{
    if (WIFSIGNALED(nStatus))
        return "the reading process ended on signal " + std::to_string(WTERMSIG(nStatus)) + " without an answer";
    if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == kThrewCode)
        return "the reading process failed with an exception";
    return "the reading process ended without a whole answer";
}
} // namespace

SChildAnswer RunInTimeLimitedChild(const std::function<std::string()>& work, double dSeconds)
{
    using Clock = std::chrono::steady_clock;
    SChildAnswer answer;
    // Past about thirty years the limit means none; the clock must not overflow.
    const double dLimit = std::isnan(dSeconds) ? 0.0 : std::clamp(dSeconds, 0.0, 1.0e9);
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dLimit));
    int anPipe[2];
    if (pipe2(anPipe, O_CLOEXEC) != 0)
    {
        answer.Error = std::string("could not start the reading process (") + std::strerror(errno) + ")";
        return answer;
    }
    const pid_t nChild = fork();
    if (nChild < 0)
    {
        answer.Error = std::string("could not start the reading process (") + std::strerror(errno) + ")";
        close(anPipe[0]);
        close(anPipe[1]);
        return answer;
    }
    if (nChild == 0)
    {
        close(anPipe[0]);
        RunChild(work, anPipe[1]);
    }
    close(anPipe[1]);

    std::string strReceived;
    char acChunk[kReadChunk];
    bool bTimedOut = false;
    bool bBroken = false;
    for (;;)
    {
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
        {
            bTimedOut = true;
            break;
        }
        // Woken at least once a second, and never later than the deadline.
        const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        const int nWait = static_cast<int>(std::min<int64_t>(remaining.count(), 1000));
        pollfd request{anPipe[0], POLLIN, 0};
        const int nReady = poll(&request, 1, nWait);
        if (nReady < 0 && errno != EINTR)
        {
            bBroken = true;
            break;
        }
        if (nReady <= 0)
            continue;
        const ssize_t nRead = read(anPipe[0], acChunk, sizeof(acChunk));
        if (nRead < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (nRead < 0)
            bBroken = true;
        if (nRead <= 0)
            break;
        strReceived.append(acChunk, static_cast<size_t>(nRead));
    }
    close(anPipe[0]);
    if (bTimedOut || bBroken)
        kill(nChild, SIGKILL);
    const int nStatus = Reap(nChild);
    if (bTimedOut)
    {
        answer.Outcome = SChildAnswer::EOutcome::TimedOut;
        return answer;
    }

    AnswerLength nLength = 0;
    if (strReceived.size() >= sizeof(nLength))
        std::memcpy(&nLength, strReceived.data(), sizeof(nLength));
    const bool bWhole = strReceived.size() >= sizeof(nLength) && strReceived.size() - sizeof(nLength) == nLength;
    if (bBroken || !bWhole || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
    {
        answer.Error = DescribeEnd(nStatus);
        return answer;
    }
    answer.Outcome = SChildAnswer::EOutcome::Answered;
    strReceived.erase(0, sizeof(nLength));
    answer.Bytes = std::move(strReceived);
    return answer;
}

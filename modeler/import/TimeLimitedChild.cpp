/*
 * Runs a program as a child process, gathers what it writes into a pipe and stops it when it
 * passes a time or memory limit. RunTimeLimitedChild sets up the pipe, spawns the child and then
 * loops: until end of file it waits for data, afterwards it waits for the exit. The limits are
 * tested at the top of each pass. A child not yet reaped when the loop ends is killed and reaped
 * before the outcome is chosen, and its bytes are handed over only after exit code 0.
 */
#include "import/TimeLimitedChild.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr size_t kReadChunk = 64 * 1024;
// How often the child's memory is looked at while it works.
constexpr int64_t kWatchMilliseconds = 50;

// Blocks until the child has ended, and waits again when a signal interrupts the call. The caller
// sends SIGKILL first, so the wait does not depend on the child's own work finishing.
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
        return "the reading process ended on signal " + std::to_string(WTERMSIG(nStatus)) + " (" +
               strsignal(WTERMSIG(nStatus)) + ") without an answer";
    if (WIFEXITED(nStatus))
        return "the reading process ended with exit code " + std::to_string(WEXITSTATUS(nStatus)) +
               " without an answer";
    return "the reading process ended without an answer";
}

// Resident bytes of a process; 0 when they cannot be read.
uint64_t ResidentBytes(pid_t nProcess)
{
    // The first two numbers in statm are total and resident pages, so 512 resident pages of 4096
    // bytes give 2097152. The 0 of a failed read exceeds no cap, so such a child is still bound by
    // the deadline alone.
    std::ifstream statm("/proc/" + std::to_string(nProcess) + "/statm");
    uint64_t nTotalPages = 0;
    uint64_t nResidentPages = 0;
    if (!(statm >> nTotalPages >> nResidentPages))
        return 0;
    return nResidentPages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

std::string StartError(const std::string& strProgram, int nError)
{
    return "could not start the reading program \"" + strProgram + "\" (" + std::strerror(nError) + ")";
}
} // namespace

SChildAnswer RunTimeLimitedChild(const std::vector<std::string>& arguments, const SChildLimits& limits)
{
    using Clock = std::chrono::steady_clock;
    SChildAnswer answer;
    if (arguments.empty())
    {
        answer.Error = "no reading program was named";
        return answer;
    }
    // Past about thirty years the limit means none; the clock must not overflow.
    const double dLimit = std::isnan(limits.Seconds) ? 0.0 : std::clamp(limits.Seconds, 0.0, 1.0e9);
    // A NaN, zero or negative limit puts the deadline at now, so the child is started but the
    // first pass of the loop times it out.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dLimit));
    int anPipe[2];
    if (pipe2(anPipe, O_CLOEXEC) != 0)
    {
        answer.Error = StartError(arguments[0], errno);
        return answer;
    }
    // The writing end is moved onto the answer descriptor in the child; it
    // must not already sit there, or the move would keep it close-on-exec.
    if (anPipe[1] <= kChildAnswerDescriptor)
    {
        // Takes the lowest free descriptor from 4 upwards, so a writing end at 3 lands on 4 or
        // higher.
        const int nMoved = fcntl(anPipe[1], F_DUPFD_CLOEXEC, kChildAnswerDescriptor + 1);
        if (nMoved < 0)
        {
            answer.Error = StartError(arguments[0], errno);
            close(anPipe[0]);
            close(anPipe[1]);
            return answer;
        }
        close(anPipe[1]);
        anPipe[1] = nMoved;
    }
    std::vector<char*> argv;
    for (const std::string& strArgument : arguments)
        argv.push_back(const_cast<char*>(strArgument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The copy made by dup2 does not inherit close-on-exec, so descriptor 3 survives the exec
    // while the original writing end is closed by it.
    posix_spawn_file_actions_adddup2(&actions, anPipe[1], kChildAnswerDescriptor);
    pid_t nChild = -1;
    const int nSpawned = posix_spawn(&nChild, arguments[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own writing end, or the pipe would never report end of file.
    close(anPipe[1]);
    if (nSpawned != 0)
    {
        // posix_spawn returns its error number instead of setting errno.
        answer.Error = StartError(arguments[0], nSpawned);
        close(anPipe[0]);
        return answer;
    }

    std::string strReceived;
    char acChunk[kReadChunk];
    bool bTimedOut = false;
    bool bOverMemory = false;
    int nBrokenError = 0;
    bool bAnswerEnded = false;
    bool bReaped = false;
    int nStatus = 0;
    // Until the child has ended: it may close its answer and go on working.
    while (!bReaped)
    {
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
        {
            bTimedOut = true;
            break;
        }
        if (limits.MaxResidentBytes > 0 && ResidentBytes(nChild) > limits.MaxResidentBytes)
        {
            bOverMemory = true;
            break;
        }
        // Rounded up so that a remainder of 0.4 ms waits 1 ms; rounded down it would be 0 and the
        // loop would spin until the deadline.
        const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        const int nWait = static_cast<int>(std::min<int64_t>(remaining.count(), kWatchMilliseconds));
        // At end of file poll would return at once every time, so the exit is polled without
        // blocking and an empty poll serves as the sleep.
        if (bAnswerEnded)
        {
            const pid_t nEnded = waitpid(nChild, &nStatus, WNOHANG);
            if (nEnded == nChild || (nEnded < 0 && errno != EINTR))
                bReaped = true;
            else
                poll(nullptr, 0, nWait);
            continue;
        }
        pollfd request{anPipe[0], POLLIN, 0};
        const int nReady = poll(&request, 1, nWait);
        if (nReady < 0 && errno != EINTR)
        {
            nBrokenError = errno;
            break;
        }
        if (nReady <= 0)
            continue;
        const ssize_t nRead = read(anPipe[0], acChunk, sizeof(acChunk));
        if (nRead < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (nRead < 0)
        {
            nBrokenError = errno;
            break;
        }
        if (nRead == 0)
            bAnswerEnded = true;
        else
            strReceived.append(acChunk, static_cast<size_t>(nRead));
    }
    close(anPipe[0]);
    if (!bReaped)
    {
        kill(nChild, SIGKILL);
        nStatus = Reap(nChild);
    }
    if (bTimedOut || bOverMemory)
    {
        // Bytes received before the stop are dropped, as a cut-off answer cannot be told from a
        // whole one.
        answer.Outcome = bTimedOut ? SChildAnswer::EOutcome::TimedOut : SChildAnswer::EOutcome::OverMemory;
        return answer;
    }
    if (nBrokenError != 0)
    {
        answer.Error = std::string("the answer of the reading process could not be read (") +
                       std::strerror(nBrokenError) + ")";
        return answer;
    }
    if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
    {
        answer.Error = DescribeEnd(nStatus);
        answer.Signal = WIFSIGNALED(nStatus) ? WTERMSIG(nStatus) : 0;
        return answer;
    }
    answer.Outcome = SChildAnswer::EOutcome::Answered;
    answer.Bytes = std::move(strReceived);
    return answer;
}

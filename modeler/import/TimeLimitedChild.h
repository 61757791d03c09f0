#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a program run as a child process gave back on its answer descriptor.
struct SChildAnswer
{
    enum class EOutcome
    {
        Answered,   // exited with 0; Bytes holds everything it wrote
        TimedOut,   // stopped at the time limit
        OverMemory, // stopped when its resident memory passed the cap
        Failed,     // not started, or ended otherwise; Error says why
    };
    EOutcome Outcome = EOutcome::Failed;
    std::string Bytes;
    std::string Error;
    // The signal that ended a Failed child (a crash), 0 when none did.
    int Signal = 0;
};

struct SChildLimits
{
    double Seconds = 600.0;
    // Resident bytes the child may hold; 0 means no cap.
    uint64_t MaxResidentBytes = 0;
};

// The descriptor on which the child writes its answer; its standard input
// reads nothing, its standard output and error are this process's.
constexpr int kChildAnswerDescriptor = 3;

// Runs a program (arguments[0] is its path) in a new process started with
// exec, never a copy of this one: a lock another thread of this process holds
// cannot block it. Work that may never end or grows without bound (a
// third-party reader on a hostile file) is killed at the limits and reaped.
SChildAnswer RunTimeLimitedChild(const std::vector<std::string>& arguments, const SChildLimits& limits);

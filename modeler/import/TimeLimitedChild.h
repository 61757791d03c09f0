#pragma once

#include <functional>
#include <string>

// What a piece of work run in a child process gave back.
struct SChildAnswer
{
    enum class EOutcome
    {
        Answered, // Bytes holds exactly what the work returned
        TimedOut, // stopped at the time limit
        Failed,   // not started, or ended without a whole answer; Error says why
    };
    EOutcome Outcome = EOutcome::Failed;
    std::string Bytes;
    std::string Error;
};

// Runs work in a forked child of this process and hands back the bytes it
// returns, so that work which may never end (a third-party reader on a
// hostile file) can be stopped: at the limit the child is killed and
// reaped. The child shares nothing with this process afterwards; it leaves
// with _exit, so no destructor or exit handler of the parent's state runs
// twice. A child that crashes or throws costs only its own answer.
SChildAnswer RunInTimeLimitedChild(const std::function<std::string()>& work, double dSeconds);

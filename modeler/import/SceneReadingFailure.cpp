/*
 * Words the reason a reading process gave no records: the time or memory limit first, then the
 * signal it ended on, and otherwise the error text already held in the child's answer.
 */
#include "import/SceneReadingFailure.h"

#include <cstring>
#include <sstream>

namespace
{
// The limit as a user would write it: "600", "0.25".
std::string FormatSeconds(double dSeconds)
{
    // The stream drops trailing zeros, where std::to_string would give 600.000000.
    std::ostringstream text;
    text << dSeconds;
    return text.str();
}
} // namespace

std::string SceneReadingFailure(const SChildAnswer& child, const std::string& strPath, const SImportLimits& limits)
{
    switch (child.Outcome)
    {
    case SChildAnswer::EOutcome::TimedOut:
        return "reading the file took longer than the import limit of " + FormatSeconds(limits.MaxSeconds) +
               " seconds; it was stopped";
    case SChildAnswer::EOutcome::OverMemory:
        return "reading the file needed more memory than the import limit of " +
               std::to_string(limits.MaxMemoryBytes) + " bytes; it was stopped";
    case SChildAnswer::EOutcome::Answered:
    case SChildAnswer::EOutcome::Failed:
        break;
    }
    // Asked only after the limits, so that a limit is named even when the answer also holds a
    // signal.
    if (child.Signal != 0)
        return "the scene library could not read [" + strPath + "] (its reading process ended on signal " +
               std::to_string(child.Signal) + ", " + strsignal(child.Signal) + ")";
    return child.Error;
}

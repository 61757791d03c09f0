/*
 * Supplies the table that ties each console tag to its kind, its replacement HTML and the counter
 * it raises. Alert and fatal count as errors, just like error itself. Rows with a null text have
 * no marker to insert.
 */
#include "app/CompilerConsoleTags.h"

const std::vector<SConsoleTag>& CompilerConsoleTags()
{
    // Built on the first call and kept for the rest of the run, so callers may hold on to the
    // returned reference.
    static const std::vector<SConsoleTag> tags = {
        {"warning", EConsoleTagKind::Marker, "<font color=\"#E0990A\">[WARNING]</font>&nbsp;", EConsoleCount::Warning},
        {"error", EConsoleTagKind::Marker, "<font color=\"#C80A0A\">[ERROR]</font>&nbsp;", EConsoleCount::Error},
        {"alert", EConsoleTagKind::Alert, "<font color=\"#C80A0A\"><b>[ALERT]</b></font>&nbsp;", EConsoleCount::Error},
        {"fatal", EConsoleTagKind::Marker, "<font color=\"#C80A0A\"><b>[FATAL ERROR]</b></font>&nbsp;",
         EConsoleCount::Error},
        {"flush", EConsoleTagKind::Flush, nullptr, EConsoleCount::None},
        {"b", EConsoleTagKind::Bold, nullptr, EConsoleCount::None},
        {"i", EConsoleTagKind::Italic, nullptr, EConsoleCount::None},
        {"ul", EConsoleTagKind::Underline, nullptr, EConsoleCount::None},
        {"t+", EConsoleTagKind::IndentIn, nullptr, EConsoleCount::None},
        {"t-", EConsoleTagKind::IndentOut, nullptr, EConsoleCount::None},
        {"pb_s", EConsoleTagKind::Silent, nullptr, EConsoleCount::None},
        {"pb_a", EConsoleTagKind::Silent, nullptr, EConsoleCount::None},
        {"pb_e", EConsoleTagKind::Silent, nullptr, EConsoleCount::None},
    };
    return tags;
}

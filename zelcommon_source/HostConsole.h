#pragma once

// The console of the host: every tagged message ("<error>", "<warning>", ...)
// of the model code goes here. May be called from worker threads.
class HostConsole
{
public:
    virtual ~HostConsole() = default;
    virtual void PrintConsole(const char* pText) = 0;
};

// printf-style front end of HostConsole::PrintConsole: the complete formatted
// text reaches the console in one call. A null console or a null or empty
// format prints nothing; no tag and no newline are added.
void ZelPrintf(HostConsole* pConsole, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));

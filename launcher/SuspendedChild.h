#pragma once

#include "ChildCommand.h"

#include <sys/types.h>

// A child process made to wait on a start pipe before it runs its program,
// so that the launcher can prepare what the program needs under the child's
// process id first. Until Release the child runs nothing but a read.
//
// The child's standard input and output are /dev/null: what it prints
// reaches the launcher through the console pipe alone, so the relay is the
// only writer of the launcher's output. Its standard error is the
// launcher's, where diagnostics stay visible.
class CSuspendedChild
{
public:
    CSuspendedChild() = default;
    // Kills and reaps a child that was started but never waited for.
    ~CSuspendedChild();
    CSuspendedChild(const CSuspendedChild&) = delete;
    CSuspendedChild& operator=(const CSuspendedChild&) = delete;

    // Forks the waiting child; false (and no child) when the program is not
    // an executable file or no process can be made.
    bool Start(const SChildCommand& command);
    pid_t GetId() const { return m_nId; }
    // Lets the child run its program; false when the program could not be
    // run, in which case the child has ended and is reaped.
    bool Release();
    // Waits for the end of the released child: its exit status, or 128 plus
    // the signal that ended it. Sends no signal itself.
    int Wait();
    // Ends and reaps the child at once.
    void Kill();

private:
    pid_t m_nId = -1;
    int m_nStartPipe = -1; // write end; the child waits for one byte
    int m_nExecPipe = -1;  // read end; the child reports a failed exec here
};

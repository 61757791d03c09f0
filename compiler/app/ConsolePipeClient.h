#pragma once

#include <string>

// The Compiler's end of the console launcher's pipe.

// Opens an existing FIFO for writing: only when it is a FIFO (not a link to
// one) owned by this user; never creates a file. The open does not wait for
// a reader: without one it is tried again for up to nRetryMilliseconds. The
// descriptor returned writes blocking; -1 when the path is not such a FIFO
// or no reader came.
int OpenConsolePipeForWriting(const std::string& strPath, int nRetryMilliseconds);

// Makes the console pipe of this process (ConsolePipeName of its own id)
// the standard output, after writing out what is buffered, and ignores
// SIGPIPE so that a launcher gone away fails writes instead of ending the
// run. False, with standard output as it was, when there is no such pipe
// (the Compiler was started without the launcher).
bool ConnectStandardOutputToConsolePipe();

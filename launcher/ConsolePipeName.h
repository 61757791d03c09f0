#pragma once

#include <string>
#include <sys/types.h>

// The path of the console pipe of a process: "<pid>cout" in the temporary
// folder, which is TMPDIR when set and not empty, else "/tmp". The launcher
// makes it for its child, and the child opens the one of its own id.
std::string ConsolePipeName(pid_t nProcessId);

#pragma once

#include <string>
#include <sys/types.h>

// The path of the console pipe the console launcher makes for a process:
// "<pid>cout" in the temporary folder, which is TMPDIR when set and not
// empty, else "/tmp". The launcher forms the same path for its child.
std::string ConsolePipeName(pid_t nProcessId);

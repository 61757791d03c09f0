#pragma once

#include <string>
#include <sys/types.h>

// The path of the console pipe of a process: "<pid>cout" in the temporary
// folder, which is TMPDIR when set and not empty, else "/tmp". The console
// launcher makes it for its child, and the Compiler opens the one of its own
// id; both form the name here.
std::string ConsolePipeName(pid_t nProcessId);

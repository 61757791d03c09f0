#pragma once

// The OpenMP runtime reads its wait policy once, when it is loaded, and by
// default its idle workers spin for a while after every parallel loop. In a
// batch job the loops sit between GL draws, and the spinning workers take
// the cores the (software) GL driver renders on. A batch road calls this
// first: without an OMP_WAIT_POLICY of the user's, it sets "passive" and
// starts the program again in place (same process id, same arguments).
// Returns only when nothing had to be done (true) or the restart failed
// (false, the run goes on as it is).
bool RestartWithPassiveThreadWait(const char* pProgram, char* const* apArgv);

// The running program's own file, for the restart.
const char* OwnProgramFile();

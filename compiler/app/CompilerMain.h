#pragma once

// The Compiler's whole run. Standard output goes into the console
// launcher's pipe when the launcher made one; the switches decide between a
// batch run (RunBatchCompile: compile or export the named settings file; no
// window is built) and the interactive window with its event loop.
//
// Exit code of a batch run: 0 when the settings file loaded, the run went
// through and no "<error>", "<alert>" or "<fatal>" text was printed; 1
// otherwise, also when no settings file was named. An interactive run
// answers what its event loop answers. Without a display: a message and 1.
int CompilerMain(int nArgc, char** apArgv);

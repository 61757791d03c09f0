#pragma once

// The console launcher's whole run: runs the ".exe" beside the launcher's
// own file with the same arguments, relays what it writes into its console
// pipe to standard output and returns its exit code (128 plus the signal
// when a signal ended it); 1 when it cannot be run or the pipe cannot be
// made.
int ConsoleLauncherMain(int nArgc, char** apArgv);

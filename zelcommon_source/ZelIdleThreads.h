#pragma once

// Threads a short parallel pass should use: the OpenMP team size less the
// cores the system's other work keeps busy (its load over the last minute),
// at least one. A team larger than the idle cores waits at its barrier for
// threads the system has not yet scheduled, and loses to a single thread.
int ZelIdleThreads();

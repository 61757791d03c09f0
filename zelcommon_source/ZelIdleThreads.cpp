#include "ZelIdleThreads.h"

#include <omp.h>

#include <algorithm>
#include <cstdlib>

int ZelIdleThreads()
{
    const int nTeam = omp_get_max_threads();
    double adLoad[1] = {0.0};
    if (nTeam <= 1 || getloadavg(adLoad, 1) != 1)
        return std::max(nTeam, 1);
    // The caller's own thread is part of the load it sees.
    const int nBusy = static_cast<int>(adLoad[0]) - 1;
    return std::clamp(omp_get_num_procs() - nBusy, 1, nTeam);
}

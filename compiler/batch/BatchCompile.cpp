/*
 * Runs one compile request; the run holds the services by reference and is destroyed first.
 */
#include "batch/BatchCompile.h"

#include "batch/CompileRun.h"
#include "services/CCompilerServices.h"

SCompileRunResult RunBatchCompile(const SCompileRequest& request, bool bForceSoftware)
{
    CCompilerServices services(false, bForceSoftware);
    CompileRun run(services);
    return run.Run(request);
}

#pragma once

#include "batch/SCompileRequest.h"
#include "batch/SCompileRunResult.h"

// The batch road of the process entry: the application services without a
// window, and the compile run on them. The services are registered as the
// application for the run and gone afterwards.
SCompileRunResult RunBatchCompile(const SCompileRequest& request, bool bForceSoftware);

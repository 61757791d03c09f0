#pragma once

// Every stored baseline (golden files, meshes, pictures) is compared by
// default; with VERDAXION_REWRITE_BASELINES set the run stores the result as
// the new baseline instead, after an intended change.
bool RewritesBaselines();

#pragma once

#include <vector>

class PassProgress;
struct CullItem;

// The classic leaf culling: pass after pass, every record not culled meets
// every other record not culled under the closeness rule (CullClosePair). A
// pass is followed by another while the last time the rule picked the
// visiting record it culled it. The progress steps once per visiting record
// ("Iteration %d, leaf %d of %d\n"); a cancel ends the run after that record.
//
// Only the records within reach are visited (a grid), in ascending order as
// a loop over all of them would, so the outcome is that loop's exactly.
// Answers the number of passes run.
int RunClassicLeafCulling(std::vector<CullItem>& records, PassProgress& progress);

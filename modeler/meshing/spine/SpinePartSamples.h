#pragma once

#include "meshing/spine/SpineSamples.h"

struct SpinePart;

// Exchanges the part's samples, lengths and frond range with those of a
// stage's part record: once to hand them to the stage, once to take its
// results back. The sample storage moves, it is not copied.
void SwapSamples(SpinePart& part, SpineSamples::Part& samples);

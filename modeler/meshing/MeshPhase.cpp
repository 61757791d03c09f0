/*
 * Looks a phase's name up in a table kept in the enum's order; kCount or a value outside the enum
 * gives an empty string.
 */
#include "meshing/MeshPhase.h"

const char* GetMeshPhaseName(MeshPhase ePhase)
{
    static const char* const kNames[] = {"skeleton", "resampling", "rings",       "welding", "caps",
                                         "fronds",   "leaves",     "subdivision", "batches"};
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<int>(MeshPhase::kCount), "one name per phase");
    const int n = static_cast<int>(ePhase);
    return n >= 0 && n < static_cast<int>(MeshPhase::kCount) ? kNames[n] : "";
}

#pragma once

#include <cstdint>

// What one mesh or scene file import may cost. Sizes and counts are checked
// before the scene library is asked to allocate anything; the time and the
// memory hold the library's reading, which runs in a process of its own
// stopped at either limit. The defaults hold a large production mesh; mesh
// loading hands the values in use to every import.
struct SImportLimits
{
    // Bytes of the file itself, and of every further file it names (buffers,
    // material libraries).
    uint64_t MaxFileBytes = uint64_t{2} << 30;
    // Vertices, and faces, that a file's header may claim.
    uint64_t MaxVertices = 50'000'000;
    uint64_t MaxFaces = 100'000'000;
    // Seconds the scene library may take to read a file.
    double MaxSeconds = 600.0;
    // Resident bytes the reading process may hold: room for a mesh of some
    // million faces, and less than a desktop machine has, so a file that
    // grows without end is stopped before the machine starts to swap.
    uint64_t MaxMemoryBytes = uint64_t{8} << 30;
};

#pragma once

#include "Formats/RawTreeSchema.h"
#include "tree/SCompilerVertex.h"

#include <cstddef>
#include <string>
#include <vector>

// The vertex components of a raw tree geometry (the raw tree schema's):
// component k is the k-th four-byte field of SCompilerVertex.
static_assert(kRawBranchComponentCount == SCompilerVertex::kComponentCount,
              "one raw vertex component per field of the Compiler's vertex");

// The text of the first nComponents components of the vertices, one text per
// component, each value followed by a blank: "%f" for floats, "%d" for BoneID.
// The components are formatted in parallel from kParallelFormatValues values
// (vertices times components) on, on one thread below; vTexts is resized to
// nComponents and keeps its buffers between calls.
// Measured with the compiler benchmark FormatVertexComponents on 8 loaded
// cores: every thread of a team must be scheduled before the team ends,
// which cost tens of milliseconds at any size; the threads won every round
// from 16,384 vertices of 38 components (622,592 values) and lost most at
// 4,096 (155,648).
constexpr size_t kParallelFormatValues = 600000;

void FormatVertexComponentLists(const std::vector<SCompilerVertex>& vVertices, size_t nComponents,
                                std::vector<std::string>& vTexts);

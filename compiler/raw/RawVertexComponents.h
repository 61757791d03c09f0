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
// The components are formatted in parallel; vTexts is resized to nComponents
// and keeps its buffers between calls.
void FormatVertexComponentLists(const std::vector<SCompilerVertex>& vVertices, size_t nComponents,
                                std::vector<std::string>& vTexts);

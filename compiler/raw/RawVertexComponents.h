#pragma once

#include "tree/SCompilerVertex.h"

#include <cstddef>
#include <string>
#include <vector>

// The vertex components of a raw tree geometry: component k is the k-th
// four-byte field of SCompilerVertex. "Branch" geometry carries all 38, every
// other kind the first 33 (up to and including BoneID).
const size_t kRawBranchComponentCount = SCompilerVertex::kComponentCount;
const size_t kRawComponentCount = 33;
// The one integer component.
const size_t kRawBoneIdComponent = 32;

// The element name of component k ("AnchorX" ... "BranchBlendDetailTexCoordV");
// empty text out of range. A constant table: safe from any thread.
const char* RawVertexComponentName(size_t nComponent);

// The text of the first nComponents components of the vertices, one text per
// component, each value followed by a blank: "%f" for floats, "%d" for BoneID.
// The components are formatted in parallel; vTexts is resized to nComponents
// and keeps its buffers between calls.
void FormatVertexComponentLists(const std::vector<SCompilerVertex>& vVertices, size_t nComponents,
                                std::vector<std::string>& vTexts);

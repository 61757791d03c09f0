#pragma once

#include <vector>

#include "convert/Bone.h"
#include "convert/DrawCall.h"

namespace Verdaxion
{

// One level of detail of a run-time tree.
struct SLod
{
    std::vector<SDrawCall>  m_vDrawCalls;
    std::vector<SBone>      m_vBones;

    // Whole triangles of every draw call (index count / 3 each).
    int     NumTriangles(void) const;
    int     NumVertices(void) const;
    // 0 without draw calls, 1 all 16-bit, 2 all 32-bit, 3 both sizes.
    int     IndexSizeKind(void) const;
};

} // namespace Verdaxion

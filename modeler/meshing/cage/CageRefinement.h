#pragma once

#include "ZelVector3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Uniform Catmull-Clark refinement of a quad control mesh with one 12-float
// face-varying record per face corner: boundary edges sharp, boundary
// corners not; face-varying data interpolated linearly along its own
// boundaries, so a vertex whose records differ between faces keeps a seam.
// Corners of one vertex share a face-varying value only when their records
// are equal.
class CageRefinement
{
public:
    static constexpr int kChannels = 12;

    // The finest level: positions of its vertices, four of its vertex
    // indices per quad, and one record per face corner in face order.
    struct Result
    {
        std::vector<float> m_vPositions;
        std::vector<int32_t> m_vFaceVertices;
        std::vector<float> m_vFaceVarying;
        size_t GetVertexCount() const { return m_vPositions.size() / 3; }
    };

    // Refines to nLevel (1 or more). False when the refiner refused the mesh
    // or reported an error. Throws std::bad_alloc when the finest level would
    // not fit into the memory budget (or an allocation fails).
    static bool Refine(const std::vector<ZelVector3>& positions, const std::vector<int32_t>& faceVertices,
                       const std::vector<float>& cornerRecords, int nLevel, Result& result);

    // Bytes the refinement and the skins made from it need, about.
    static double EstimateBytes(size_t nQuads, int nLevel);
    // The most a refinement may take: a quarter of the machine's memory.
    static double GetMemoryBudget();
};

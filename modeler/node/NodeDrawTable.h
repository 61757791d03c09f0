#pragma once

#include "node/GeometryPass.h"

#include <cstdint>

// Which geometry a node's helper drawing draws for each of the tree model's
// draw flags: the rows in drawing order, each with its geometry passes and
// the category (the index of the model's category shader) of each pass.
class NodeDrawTable
{
public:
    // Draw-flag bits of the tree model.
    static constexpr std::uint32_t kFlagFacingLeaves = 1u << 0;
    static constexpr std::uint32_t kFlagLeafMeshes = 1u << 1;
    static constexpr std::uint32_t kFlagBranches = 1u << 2;
    static constexpr std::uint32_t kFlagFronds = 1u << 3;
    static constexpr std::uint32_t kFlagBones = 1u << 5;
    static constexpr std::uint32_t kFlagHints = 1u << 7; // hints, and the spine's guides
    static constexpr std::uint32_t kFlagNormals = 1u << 8;
    static constexpr std::uint32_t kFlagZones = 1u << 9;
    static constexpr std::uint32_t kFlagProxies = 1u << 10;
    static constexpr std::uint32_t kFlagCagePreview = 1u << 20;
    // Either render-style bit draws without the shading pass.
    static constexpr std::uint32_t kFlagsRenderStyle = (1u << 14) | (1u << 15);

    // Geometry-buffer primitive codes used for the solid buffer.
    static constexpr int kPrimitiveTriangles = 6;
    static constexpr int kPrimitiveQuads = 8;
    static constexpr int kPrimitiveLines = 3;
    static constexpr int kPrimitivePoints = 0;

    static constexpr int kCategoryZone = 13;
    static constexpr int kCategoryProxy = 15;

    using Pass = GeometryPass;

    struct Step
    {
        Pass m_ePass;
        int m_nCategory;
        int m_nVariant; // 1 or 2 for the leaf passes, else 0
    };

    struct Row
    {
        std::uint32_t m_uiFlag;
        int m_nSteps;
        Step m_aSteps[4];
        bool m_bBranchGroup; // lighting and 2D texturing off before its first category
    };

    static constexpr int kNumRows = 6;
    static const Row s_aRows[kNumRows];

    // Categories 0 and 2 follow the first flag, 1 and 3 the second, the proxy
    // category is always triangles, the others follow the third.
    static int SolidPrimitive(int nCategory, bool bQuadsA, bool bQuadsB, bool bQuadsC);
};

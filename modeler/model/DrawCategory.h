#pragma once

#include <cstdint>

// The 17 geometry categories the tree model gathers its render batches by:
// the draw-flag bit that shows each one and the GL state its batches are
// drawn with. The categories' hover buffers live in HoverOutline, their
// program slots in PreviewShaders.
class DrawCategory
{
public:
    static constexpr int kCount = 17;
    static constexpr int kZone = 13;
    // Zone geometry without a mesh and the root node's own volume.
    static constexpr int kTranslucent = 14;
    static constexpr int kProxy = 15;
    // Camera-facing leaf cards of wind group 1 and 2: their vertices hold
    // corner offsets around an anchor, turned towards the viewer when drawn.
    static constexpr int kFacingCards1 = 5;
    static constexpr int kFacingCards2 = 7;
    static bool IsFacingCards(int nCategory) { return nCategory == kFacingCards1 || nCategory == kFacingCards2; }

    // The state around one category's batches.
    struct State
    {
        bool m_bPolygonOffset = false;
        float m_fOffsetFactor = 0.0f;
        float m_fOffsetUnits = 0.0f;
        // Zones: alpha-to-coverage, 2D texturing, lighting and alpha test off,
        // blending on (source alpha, one minus source alpha).
        bool m_bZoneBlend = false;
        // Translucent volumes: blending on with the same function, alpha
        // test off, the default draw colour.
        bool m_bTranslucentBlend = false;
    };

    // The draw-flag bit that shows the category; 0 outside 0..16.
    static std::uint32_t ShowBit(int nCategory);
    static bool IsShown(int nCategory, std::uint32_t uiDrawFlags) { return (ShowBit(nCategory) & uiDrawFlags) != 0; }
    static State BatchState(int nCategory);
};

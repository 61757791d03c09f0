#pragma once

#include "ZelVector3.h"
#include "node/PlacementContext.h"
#include "meshing/spine/SpineBreak.h"
#include "meshing/spine/SpineVertex.h"

#include <cstdint>
#include <memory>
#include <vector>

// The skeleton a spine node grew at its last compute: the parts, their
// lengths and start radius, the fork and the state bits of the growth. The
// skeleton compute writes it; placement, meshing and drawing read it.
struct SpineShape
{
    // Skeleton parts.
    static const int kPartCount = 3;

    // m_uSpineFlags bits.
    static const uint8_t kFlagWelding = 0x04;
    static const uint8_t kFlagBifurcated = 0x08;
    static const uint8_t kFlagBifurcationChosen = 0x10;
    static const uint8_t kFlagSkeletonBuilt = 0x20;
    static const uint8_t kFlagGrowthMode = 0x40;
    static const uint8_t kFlagOrientationFlipped = 0x80;

    bool IsGrowthMode() const { return (m_uSpineFlags & kFlagGrowthMode) != 0; }
    bool IsBifurcated() const { return (m_uSpineFlags & kFlagBifurcated) != 0; }
    void SetSpineFlag(uint8_t uiFlag, bool bOn)
    {
        m_uSpineFlags = static_cast<uint8_t>(bOn ? (m_uSpineFlags | uiFlag) : (m_uSpineFlags & ~uiFlag));
    }
    // The number of parts of a record the compute visits: 3 on a
    // bifurcated node, else 1.
    int VisitedPartCount() const { return IsBifurcated() ? kPartCount : 1; }
    // Empties the parts (they stay allocated for the next growth) and sets
    // the spine length to 0.
    void ClearSkeleton();

    // 0 main spine, 1 left fork, 2 right fork; made on first use.
    std::unique_ptr<std::vector<SpineVertex>> m_apSkeleton[kPartCount];
    float m_afCutPercent[kPartCount] = {-1.0f, -1.0f, -1.0f}; // where a collision cut a part; -1 none
    float m_fSpineLength = 0.0f;                              // generated polyline, with the extension into the parent
    float m_fLength = 0.0f;
    float m_fGeometryLength = 0.0f; // level-0 main part plus the longer fork
    float m_fStartRadius = 0.0f;
    // The skeleton's start radius while the growth trimming has scaled
    // m_fStartRadius; the scale is applied to it, so it never compounds.
    float m_fUnscaledStartRadius = 0.0f;
    bool m_bStartRadiusScaled = false;
    int32_t m_nBifurcationIndex = -1;
    float m_fBifurcationPercent = 0.0f;
    float m_fBifurcationRadius = 0.0f;
    float m_afForkAlignment[3] = {}; // left.right, main.left, main.right
    float m_afForkRadiusJitter[2] = {};
    ZelVector3 m_vStartUp;
    SpineBreak m_aBreaks[kPartCount];
    std::unique_ptr<PlacementContext> m_pWeld; // made when welding is enabled
    uint8_t m_uSpineFlags = 0;
};

#pragma once

#include "node/NodeSkin.h"

#include <cstdint>
#include <memory>

// A leaf's geometry at one level of detail: its skin (none when the leaf has
// no geometry at this level), four values the card and mesh builders keep
// per level, and the level's flags. A record owns its skin: when the leaf's
// vector moves a record the skin goes with it, and only a dropped record
// frees it.
struct LeafLod
{
    // The leaf is absent at this level (the level-of-detail keep test).
    static constexpr uint8_t kFlagAbsent = 0x01;
    static constexpr uint8_t kFlagSecond = 0x02;

    std::unique_ptr<NodeSkin> pSkin;
    uint32_t auValues[4] = {};
    uint8_t uFlags = 0;
};

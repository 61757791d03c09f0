#pragma once

#include "ZelVariant.h"
#include "node/NodeEditLink.h"

#include <cstdint>
#include <memory>

// The parts of a node's property record that few records use: the second
// value, the user's edit and the flags that come with it. Held apart, so that
// a tree's many plain records take no room for them.
struct NodeRecordExtras
{
    ZelVariant m_secondary;
    bool m_bSecondary = false;
    uint8_t m_uiFlags = 0;
    std::unique_ptr<NodeEditLink> m_pEditLink;
};

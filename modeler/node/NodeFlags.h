#pragma once

#include <cstdint>

// The two flag bytes of a node: the state byte drives the level-by-level
// compute (dirty steps, valid position, skin, culling, reactions held back);
// the node byte keeps what the user and the generation did to the node
// (disabled, edited, deleted, generation failed, rebuildable). The node holds
// one (CNode::Flags).
//
// Threads: a compute worker sets the flags of the node it computes only.
class NodeFlags
{
public:
    // State flags.
    static const uint8_t kStateCulled = 0x01;
    static const uint8_t kStateValidPosition = 0x02;
    static const uint8_t kStateSkeletonDirty = 0x04;
    static const uint8_t kStateGeometryDirty = 0x08;
    static const uint8_t kStateChildrenDirty = 0x10;
    static const uint8_t kStatePropertiesTouched = 0x20;
    static const uint8_t kStateHasSkin = 0x40;
    static const uint8_t kStateSuppressReactions = 0x80;
    // Node flags.
    static const uint8_t kNodeDisabled = 0x01;
    static const uint8_t kNodeEdited = 0x02;
    static const uint8_t kNodeDeleted = 0x04;
    static const uint8_t kNodeManipulatorsStale = 0x08;
    static const uint8_t kNodeGenerationFailed = 0x10;
    static const uint8_t kNodeRegenerable = 0x20;

    uint8_t GetStateFlags() const { return m_uiStateFlags; }
    uint8_t GetNodeFlags() const { return m_uiNodeFlags; }
    bool HasStateFlag(uint8_t uiFlag) const { return (m_uiStateFlags & uiFlag) != 0; }
    bool HasNodeFlag(uint8_t uiFlag) const { return (m_uiNodeFlags & uiFlag) != 0; }
    void SetStateFlag(uint8_t uiFlag, bool bOn)
    {
        m_uiStateFlags = static_cast<uint8_t>(bOn ? (m_uiStateFlags | uiFlag) : (m_uiStateFlags & ~uiFlag));
    }
    void SetNodeFlag(uint8_t uiFlag, bool bOn)
    {
        m_uiNodeFlags = static_cast<uint8_t>(bOn ? (m_uiNodeFlags | uiFlag) : (m_uiNodeFlags & ~uiFlag));
    }
    bool IsSkeletonDirty() const { return HasStateFlag(kStateSkeletonDirty); }
    bool IsGeometryDirty() const { return HasStateFlag(kStateGeometryDirty); }
    bool AreChildrenDirty() const { return HasStateFlag(kStateChildrenDirty); }
    bool HasSkin() const { return HasStateFlag(kStateHasSkin); }
    bool IsEdited() const { return HasNodeFlag(kNodeEdited); }
    bool IsNodeDeleted() const { return HasNodeFlag(kNodeDeleted); }
    bool HasGenerationFailed() const { return HasNodeFlag(kNodeGenerationFailed); }
    bool IsRegenerable() const { return HasNodeFlag(kNodeRegenerable); }

private:
    uint8_t m_uiStateFlags = kStateSkeletonDirty | kStateGeometryDirty;
    uint8_t m_uiNodeFlags = 0;
};

#pragma once

#include "node/DefaultNodeDrawing.h"

class CCageNode;

// The cage's part of the render passes: the wire overlay of its welded
// control mesh. Holds only its node.
class CageDrawing : public DefaultNodeDrawing
{
public:
    explicit CageDrawing(CCageNode& node);

    // Nothing for a disabled, deleted or culled cage.
    void AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst, ZelImmediateModeBuffer* pSecond,
                             bool bSkip, bool bIncludeUnselected) override;
    // The wire overlay of the welded control mesh, then (with bDrawLit) the
    // node base's overlays; nothing at all for a disabled or deleted cage.
    void DrawOverlays(bool bDrawLit, int nLod) override;
    // One image for every cage generator (CCageNode::s_pIconPath).
    void BindIconTexture(const GeneratorProperties& properties, CNodeGenerator* pGenerator) override;

private:
    CCageNode& m_node;
};

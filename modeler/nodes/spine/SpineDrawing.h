#pragma once

#include "node/DefaultNodeDrawing.h"

class CSpineNode;
class RenderBatch;
struct SpineLod;

// The spine's part of the render passes. A disabled or deleted node takes
// part in none, nor do its children. The geometry passes add one level's
// skins of the visited parts: branch (kind 0), cap (2), ordinary fronds (4)
// and leaf-style fronds of wind group nVariant (6 / 8). Holds only its node.
class SpineDrawing : public DefaultNodeDrawing
{
public:
    explicit SpineDrawing(CSpineNode& node);

    void AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant, RenderBatch* pBatch,
                     RenderBatch* pSecond) override;
    // The spine lines into pFirst (pSecond is not read); bLevelLimit draws
    // only nodes of generators of level 2 or less, bIncludeUnselected also
    // unselected nodes.
    void AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst, ZelImmediateModeBuffer* pSecond,
                             bool bLevelLimit, bool bIncludeUnselected) override;
    void AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                             bool bSelectedOnly) override;
    // Vertex frames (0x100), bones (0x20) and the weld, skeleton and wind
    // guides (0x80) of the model's draw flags, through SpineOverlayRenderer.
    void DrawOverlays(bool bDrawLit, int nLod) override;
    // Binds the material of a geometry kind (0, 2 or 4) for the node's own
    // drawing when the level holds geometry of that kind.
    void PrepareGeometryCategory(int nCategory, int nLod) override;
    // One of six icons by the generator's branch, frond and leaf-style
    // switches (SpineGeneratorIcons), bound through GeneratorIconBinder.
    void BindIconTexture(const GeneratorProperties& properties, CNodeGenerator* pGenerator) override;

private:
    // One level's branch, cap or frond skins into the pass's batch (the
    // fronds: the frond and the leaf-style frond passes).
    void AddBranchSkins(int nMaterial, int nLod, RenderBatch* pBatch, RenderBatch* pSecond);
    void AddCapSkins(int nMaterial, int nLod, RenderBatch* pBatch, RenderBatch* pSecond);
    void AddFrondSkins(int nMaterial, int nLod, RenderBatch* pBatch, RenderBatch* pSecond);
    // The three overlays of DrawOverlays.
    void DrawVertexFrames(const SpineLod& lod) const;
    void DrawBones(const SpineLod& lod, bool bLit, bool bSelected) const;
    void DrawGuides(const SpineLod* pLod) const;

    CSpineNode& m_node;
};

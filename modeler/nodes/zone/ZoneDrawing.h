#pragma once

#include "node/DefaultNodeDrawing.h"

class CZoneNode;
class RenderBatch;

// The zone's part of the render passes. A disabled or deleted zone takes
// part in none, nor do its children. Holds only its node.
class ZoneDrawing : public DefaultNodeDrawing
{
public:
    explicit ZoneDrawing(CZoneNode& node);

    // A zone without meshes draws its disc (outline category 14), a mesh
    // zone its skin of the level: category 0 with "Meshes:Apply wind" (drawn
    // with the branch wind), else 13. Neither the bake nor a screenshot shows
    // a disc or a mesh left out of the model; the view draws such a mesh with
    // material 0.
    void AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                             bool bSelectedOnly) override;
    // The branch pass: the mesh of a zone with "Meshes:Apply wind". The zone
    // pass: the disc (into the batch's guide lines and points), or the mesh
    // of a zone without "Meshes:Apply wind".
    void AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant, RenderBatch* pBatch,
                     RenderBatch* pSecond) override;
    // The disc's lines into the first buffer and its two points into the
    // second; a mesh zone's vertices as points into the second.
    void AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst, ZelImmediateModeBuffer* pSecond,
                             bool bSkip, bool bIncludeUnselected) override;
    // The vertex frames of a selected mesh zone while the view shows normals,
    // 0.075 x the largest side of the zone's box long.
    void DrawOverlays(bool bDrawLit, int nLod) override;
    // Category 13: the zone's material (kind 14) with meshes, none without.
    void PrepareGeometryCategory(int nCategory, int nLod) override;
    // The disc icon, or the mesh variant while "Meshes:Enable" is on.
    void BindIconTexture(const GeneratorProperties& properties, CNodeGenerator* pGenerator) override;

private:
    // The gathering of one category (the wind pass is category 0, the other 13).
    void GatherZoneGeometry(bool bWindPass, int nMaterial, int nLod, RenderBatch* pBatch, RenderBatch* pSecond);

    CZoneNode& m_node;
};

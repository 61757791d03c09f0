#pragma once

#include "node/DefaultNodeDrawing.h"

class CProxyNode;
class RenderBatch;

// The proxy's part of the render passes (draw category 15). A disabled or
// deleted proxy takes part in none, nor do its children. Holds only its node.
class ProxyDrawing : public DefaultNodeDrawing
{
public:
    explicit ProxyDrawing(CProxyNode& node);

    void AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant, RenderBatch* pBatch,
                     RenderBatch* pSecond) override;
    // A point for the mesh form, else a segment of the proxy's height; the
    // points go to the second buffer, the lines to the first.
    void AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst, ZelImmediateModeBuffer* pSecond,
                             bool bSkip, bool bIncludeUnselected) override;
    void AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                             bool bSelectedOnly) override;
    // The vertex frames of a selected proxy while the view shows normals.
    void DrawOverlays(bool bDrawLit, int nLod) override;
    // Binds the proxy's material (kind 2) for category 15.
    void PrepareGeometryCategory(int nCategory, int nLod) override;
    // One image for every proxy generator (CProxyNode::s_pIconPath).
    void BindIconTexture(const GeneratorProperties& properties, CNodeGenerator* pGenerator) override;

private:
    // The proxy's skin into the batch (or, with a second batch, the selected
    // proxy into one of the two), when the material passes the filter.
    void AddProxySkin(int nMaterial, RenderBatch* pBatch, RenderBatch* pSecond);

    CProxyNode& m_node;
};

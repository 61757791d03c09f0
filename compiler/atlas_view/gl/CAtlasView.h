#pragma once

#include "ZelVector2.h"

#include <QOpenGLWidget>

#include <vector>

class CAtlasPane;
class CCompileState;
class QPainter;
class CSettingsAtlas;
class CSettingsAtlasTexture;

// The GL view of the atlas pane: one layer of the shown atlas's page, the
// layer strip at its left, selection by clicking, zoom by the wheel or a
// two-button drag, pan by a one-button drag. Painting compiles the atlas
// first when it is out of date, in the pane's render context, whose share
// group the view's own context belongs to.
class CAtlasView : public QOpenGLWidget
{
    Q_OBJECT

public:
    CAtlasView(CAtlasPane* pPane, CCompileState& state, QWidget* pParent);
    ~CAtlasView() override;

    // Attaching another atlas resets zoom and pan; a merged atlas shows the
    // texture layer of the billboard layer shown before.
    void SetAtlas(CSettingsAtlas* pAtlas);
    CSettingsAtlas* GetAtlas() const { return m_pAtlas; }

    void SetLayer(int nLayer);
    int GetLayer() const { return m_nLayer; }
    void SetShowAlpha(bool bShow);
    bool IsShowingAlpha() const { return m_bShowAlpha; }
    void SetShowScaleWarnings(bool bShow);
    bool IsShowingScaleWarnings() const { return m_bShowScaleWarnings; }
    // 0 none, 1 outline, 2 triangles.
    void SetCutoutMode(int nMode) { m_nCutoutMode = nMode; }
    int GetCutoutMode() const { return m_nCutoutMode; }

    // The zoom as a percentage of page pixels on screen; 0 without an atlas
    // or a page.
    float GetZoomPercent() const;
    // False, keeping the zoom, without an atlas or page.
    bool SetZoomPercent(float fPercent);
    float GetZoom() const { return m_fZoom; }
    const ZelVector2& GetPan() const { return m_pan; }
    void SetPan(const ZelVector2& pan) { m_pan = pan; }

    // Test switch: paints act as if the driver offered no fragment programs,
    // and the run's one "Shader Error" box may show again.
    static void SimulateMissingFragmentPrograms(bool bMissing);

    // The size of the page a layer is drawn on.
    ZelVector2 PageSizeOfLayer(int nLayer) const;
    bool IsMerged() const;
    // Bottom of each strip entry's last label line, as of the last paint.
    const std::vector<int>& GetLayerLabelBottoms() const { return m_vLayerLabelBottoms; }

signals:
    void LayerChange(int iLayer);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void initializeGL() override;
    void paintGL() override;

    // Draws one layer of a page into the current viewport: the main area
    // (bFull: zoom, pan, scale warnings, selection outlines) or a thumbnail.
    // Leaves its projection and modelview in place.
    void DrawPage(int nLayer, bool bMerged, int nWidth, int nHeight, bool bFull);

private:
    // Program 5 with its parameters; nothing without fragment programs.
    void UseDiffuseProgram(float fX, float fY, float fZ, float fW) const;
    void DrawPlacedTexture(int nLayer, const CSettingsAtlasTexture& item, bool bAlphaBackdrop, bool bBillboardPass);
    void DrawSelectionOutlines(int nLayer, bool bMerged);
    // Tints through a checkerboard the margin band (orange) and the band
    // the inner scale gives up (red) of every placed item.
    void DrawScaleWarnings(int nLayer, bool bMerged);
    // Stencil 1 over the placed rectangle, 2 over the full-size image, 0
    // over the image as drawn.
    void DrawScaleMarks(const CSettingsAtlasTexture& item, bool bBillboardPage);
    // Calls f for every billboard image of the atlas: per tree its vertical
    // images, then its horizontal one.
    template <typename F> void ForEachBillboardImage(F f) const;
    void ResetZoomAndPan();
    void UpdateZoomText();
    // Selects or toggles the items under a page point of the shown layer.
    void PickAt(const ZelVector2& point, bool bToggle);
    // Rebuilds the strip's label bottoms and draws its thumbnails; its
    // labels go to the painter of the view's text image.
    void DrawLayerStrip(int nHeight, QPainter& painter);
    // The description of the selected items at the top right, over the
    // page, into the painter of the view's text image; nothing without a
    // selection.
    void DrawInfoBox(int nWidth, QPainter& painter);

    CSettingsAtlas* m_pAtlas = nullptr; // not owned
    CAtlasPane* m_pPane = nullptr;      // not owned; the parent
    CCompileState& m_state;
    QPoint m_lastMousePosition;
    ZelVector2 m_pan;
    float m_fZoom = 1.0f;
    int m_nLayer = 0;
    bool m_bShowAlpha = false;
    bool m_bShowScaleWarnings = false;
    int m_nCutoutMode = 1;
    std::vector<int> m_vLayerLabelBottoms;
    // As of the current paint.
    bool m_bFragmentPrograms = false;
    bool m_bDocumentInvertsGreen = false;
    // Outline corners, kept so that steady drawing allocates nothing.
    std::vector<ZelVector2> m_vSelectedCorners;
    std::vector<ZelVector2> m_vRelatedCorners;
};

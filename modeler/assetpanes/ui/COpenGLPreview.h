#pragma once

#include "ZelMatrix3.h"
#include "ZelTexture.h"

#include <string>
#include <vector>

#include <QOpenGLWidget>

class CAssets;
class CTreeModel;
struct SColorSetAsset;
struct SMaterialAsset;
struct SMeshAsset;
struct SMaskAsset;
struct SRoughnessAsset;

// The small GL view of one asset record: a colour set, one texture layer of
// a material, one level of a mesh (turntable or its unwrapped texture
// coordinates), a displacement or a mask image. It draws the record it is
// given and never changes it. One instance serves one kind for its life.
class COpenGLPreview : public QOpenGLWidget
{
    Q_OBJECT
public:
    enum EKind
    {
        KindColorSet = 0,
        KindTextureLayer = 1,
        KindMesh = 2,
        KindDisplacement = 3,
        KindMask = 4
    };

    explicit COpenGLPreview(QWidget* pParent = nullptr);
    ~COpenGLPreview() override;

    void ShowColorSet(SColorSetAsset* pColorSet);
    // nChannels: 0 RGBA, 1 RGB, 2 alpha.
    void SetMaterialLayer(SMaterialAsset* pMaterial, int nLayer, int nChannels);
    void SetMesh(SMeshAsset* pMesh);
    void ShowDisplacement(SRoughnessAsset* pDisplacement);
    void ShowMask(SMaskAsset* pMask);
    void SetLod(int nLevel);
    int GetLod() const { return m_nLevel; }
    // Rebuild what is derived from the record and redraw.
    void Invalidate();
    // The layer fills the view (cropped on one axis), now and at every paint.
    void FillTexture();
    void SetDimmed(bool bDimmed) { m_bDimmed = bDimmed; }
    // The library the shown records belong to, set before them: a record of
    // it is held by its place in the library's list, which may grow and move
    // its records. It also loads a material layer marked for reloading when
    // drawn; without one such a layer shows what it has, and a record (a
    // dialog's own) is held as given.
    void SetAssets(CAssets* pAssets);
    // The shown record; null without one or once it left the library.
    void* Record() const;
    // The model whose preview shading draws the colour-set sphere (the active
    // tree window's); without one a colour set shows only the background.
    void SetTreeModel(CTreeModel* pModel) { m_pModel = pModel; }
    // Whether the quad lists of meshes are shown in place of the triangles.
    void SetShowQuads(bool bQuads) { m_bShowQuads = bQuads; }
    // The unwrapped texture coordinates in place of the 3D view (its menu entry).
    void SetShowUniqueUVs(bool bShow) { m_bShowUniqueUVs = bShow; }

    int GetKind() const { return m_nKind; }
    // Kinds 1, 3, 4: zoom and pan live in the first three view values.
    float GetZoom() const { return m_view[0]; }
    float GetPanX() const { return m_view[1]; }
    float GetPanY() const { return m_view[2]; }
    int GetChannelMode() const { return m_nChannels; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int nWidth) const override;

    // The mesh pane's alignment figure switch, for every preview.
    static bool s_bShowAlignmentHelp;

protected:
    void initializeGL() override;
    void resizeGL(int nWidth, int nHeight) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;

private:
    void ResetView();
    void ResetOrbit();
    // Size of the shown image (kinds 1, 3, 4); false without one.
    bool GetImageSize(int& nWidth, int& nHeight) const;
    void DrawTextureLayer();
    void DrawGreyImage(const std::vector<float>& vPixels, int nWidth, int nHeight, const std::string& strFile);
    void DrawMesh();
    void DrawColorSet();
    void DrawRuntimeModelLogo();
    void RedrawNow();

    int m_nKind = KindTextureLayer;
    template <class T>
    void HoldRecord(T* pRecord, const std::vector<T>* pList);

    int m_nRecordIndex = -1;
    void* m_pOwnRecord = nullptr;
    bool m_bRebuild = true;
    int m_nSlot = 0;        // kind 1: layer; kind 2: display list; kinds 3, 4: texture
    int m_nChannels = 0;
    QPoint m_lastMouse;
    int m_nWidth = 0;
    int m_nHeight = 0;
    ZelMatrix3 m_view;
    int m_nLevel = 0;
    float m_afOriginMarker[3] = {0, 0, 0};
    bool m_bLit = true;
    bool m_bCullBackfaces = false;
    bool m_bScribed = true;
    bool m_bRefit = false;
    bool m_bDimmed = false;
    bool m_bShowUniqueUVs = false;
    bool m_bShowQuads = false;
    ZelTexture m_alignment;
    ZelTexture m_logo;
    CAssets* m_pAssets = nullptr;
    CTreeModel* m_pModel = nullptr;
};

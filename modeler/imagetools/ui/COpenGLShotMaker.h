#pragma once

#include "ZelBox.h"
#include "ZelImage.h"
#include "ZelMatrix3.h"
#include "ZelMatrix4.h"
#include "ZelVector3.h"
#include "geometry/CutoutGeometry.h"
#include "geometry/CutoutImage.h"
#include "geometry/CutoutSettings.h"
#include "imagetools/ShotViewState.h"
#include "imagetools/gl/ShotContext.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QPoint>

#include <memory>
#include <string>
#include <vector>

class CFramebuffer;
class CTreeDocument;
class ShotMakerOwner;
struct SShotChannel;

// The simplify tool's view of one isolated node: an orthographic camera with
// the node's base at the bottom centre of the shot's square and its growth
// direction up, turned, tilted, panned and zoomed with the mouse; the
// preview shows that square with a margin. With "generate mesh" on every
// repaint fits a cutout card to the node as the shots frame it and draws it
// as a cyan wireframe. RenderShot draws the node off screen, channel by channel, into
// image files. It draws through the tree model's own drawing and keeps no
// geometry of its own. GUI thread only.
class COpenGLShotMaker : public QOpenGLWidget
{
    Q_OBJECT
public:
    enum EChannel
    {
        kDiffuse = 1,
        kNormal = 2,
        // Kept in memory for the back-lit channel, not written.
        kSpecular = 3,
        // Its red becomes the alpha of the kept specular image.
        kBackLit = 4
    };

    explicit COpenGLShotMaker(QWidget* pParent = nullptr);
    ~COpenGLShotMaker() override;

    void SetOwner(ShotMakerOwner* pOwner) { m_pOwner = pOwner; }
    // The tree window whose model is drawn (its background colour clears the
    // preview; its render state tells the drawing a shot is being taken).
    void SetTreeWindow(CTreeDocument* pWindow) { m_pTreeWindow = pWindow; }
    void SetSubject(const ZelVector3& vBase, const ZelMatrix3& mFrame, const ZelBox& bounds);
    void ApplyViewState(const ShotViewState& state);
    void SetCutoutSettings(bool bGenerateMesh, const CutoutSettings& settings);
    // Renders the channel at the resolution into the file (TGA by the Targa
    // writer, other extensions through the image library, flipped). False,
    // with an error line naming the file, when the off-screen target cannot
    // be made or the file cannot be written; the specular channel writes
    // nothing.
    bool RenderShot(const std::string& strPath, int nChannel);

    const ShotViewState& GetViewState() const { return m_viewState; }
    const CutoutGeometry& GetCutoutGeometry() const { return m_cutout; }
    void SetResolution(int nPixels) { m_nResolution = nPixels; }
    int GetResolution() const { return m_nResolution; }
    void SetNormalIntensity(float fIntensity) { m_fNormalIntensity = fIntensity; }
    // While busy, repaints draw nothing.
    void SetBusy(bool bBusy) { m_bBusy = bBusy; }
    float GetInitialZoom() const { return m_fInitialZoom; }
    const ZelMatrix3& GetSubjectFrame() const { return m_mSubjectFrame; }
    const ZelMatrix4& GetSubjectMatrix() const { return m_mSubject; }
    bool IsFitRequested() const { return m_bFitRequested; }
    bool HasKeptSpecularImage() const { return !m_keptSpecular.isNull(); }
    // Fits the zoom to what the subject covers at the initial zoom.
    void FitView();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int nWidth) const override { return nWidth; }

protected:
    void initializeGL() override;
    void resizeGL(int nWidth, int nHeight) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;

private:
    // Draws the model at the current view into the bound target of w x h
    // pixels, framed as ShotPasses::BeginScene frames it (1: a shot's
    // framing); the preview clears to the window's background and adds the
    // attach dot.
    void RenderScene(int nWidth, int nHeight, bool bPreview, float fFrame);
    // RenderShot's steps: the channel's passes read back into pPixels (the
    // image's bits), then the pixels adjusted and kept or written.
    void DrawShotPasses(const SShotChannel& channel, CFramebuffer& target, int nWidth, int nHeight, uint8_t* pPixels);
    bool StoreShot(QImage& image, uint8_t* pPixels, const SShotChannel& channel, int nChannel,
                   const std::string& strPath);
    // The widget's pixels (B, G, R, A rows, bottom first) after a draw.
    void ReadWidgetPixels(std::vector<uint8_t>& vPixels) const;
    void DrawCutoutOverlay();
    void Redraw();

    CTreeDocument* m_pTreeWindow = nullptr; // not owned
    ZelVector3 m_vSubjectBase;
    ZelMatrix3 m_mSubjectFrame;
    ZelBox m_subjectBounds;
    ZelMatrix4 m_mSubject;
    ShotViewState m_viewState;
    QPoint m_lastMouse;
    int m_nWidth = 10;
    int m_nHeight = 10;
    QImage m_keptSpecular;
    std::unique_ptr<ZelImage> m_pReadBack;
    CutoutGeometry m_cutout;
    SCutoutImage m_cutoutImage;
    int m_nResolution = 512;
    CutoutSettings m_cutoutSettings;
    bool m_bGenerateMesh = false;
    bool m_bBusy = false;
    bool m_bFitRequested = false;
    bool m_bViewMoved = false;
    float m_fInitialZoom = 1.0f;
    float m_fNormalIntensity = 1.0f;
    ShotMakerOwner* m_pOwner = nullptr; // not owned

    ShotContext m_shotContext;
};

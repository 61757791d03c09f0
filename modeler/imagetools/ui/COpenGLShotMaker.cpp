/*
 * Shows one model node in an interactive preview and renders it off screen into image files, with
 * RenderScene as the shared drawing step. The mouse handlers and setters change the view state and
 * leave the drawing to paintGL, which fits the zoom if asked, draws the preview and, when a mesh
 * is wanted, fits a cutout to the picture it has read back. RenderShot takes the same view through
 * a second route: it sets the model up for a channel, lets DrawShotPasses fill an image, lets
 * StoreShot finish and write it, and puts the model's state back. The specular channel has to be
 * rendered before the back-lit one, because its image waits in m_keptSpecular to be merged there.
 */
#include "imagetools/ui/COpenGLShotMaker.h"

#include "TgaImageWriter.h"
#include "Zel3dCamera.h"
#include "ZelSysApp.h"
#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "gl/CFramebuffer.h"
#include "imagetools/ScreenshotPixels.h"
#include "imagetools/ShotFraming.h"
#include "imagetools/ShotMakerOwner.h"
#include "imagetools/gl/EdgeBleedTexture.h"
#include "imagetools/gl/ShotContext.h"
#include "imagetools/gl/ShotPasses.h"
#include "model/FrameView.h"
#include "model/TreeModel.h"
#include "shaders/CShaderManager.h"
#include "shaders/SceneLightConstants.h"

#include <QCursor>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>

// A channel's render mode, file alpha, edge-bleed pre-pass and clear colour.
struct SShotChannel
{
    // The mode given to the model's draw state before the passes; StoreShot asks the draw state
    // for it again to decide on the normal-map step.
    int nRenderMode;
    // Decides three things together: 4 instead of 3 bytes per pixel when the row width is chosen,
    // alpha taken from the stencil, and an alpha channel in the written file.
    bool bFileAlpha;
    // With a pre-pass the model is drawn twice: once to build the edge-bleed backdrop and once for
    // the picture itself.
    bool bPrePass;
    // Red, green, blue, in the order ClearAll takes them, not the B, G, R order of the read-back.
    uint8_t auiClear[3];
};

namespace
{
// Shared by the preview and by three of the four channels; the normal channel alone uses another
// mode.
const int kUnlitMode = 8;
const int kNormalMapMode = 7;
const int kGeometryNormalMapMode = 1;
// Bones, frames, hints and normals stay out of a shot.
const uint32_t kGuideFlags = 0x1E0u;
// Alpha test without alpha-to-coverage.
const int kShotTransparency = 1;
// The back-lit channel's alpha: 255 above red 5, else red x 50, which is the
// transmission alpha at a whole scalar of 10.
const double kBackLitScalar = 10.0;
// Comes to 0.09 a pixel, so a drag of 100 pixels turns the view by 9 and one of 1000 pixels by 90.
const float kDegreesPerPixel = 0.001f * 90.0f;
// The preview shows the shot's square with a margin about its centre, so
// the subject (whose base sits at the square's bottom edge) shows whole.
const float kPreviewFrame = 1.15f;
// The shots, the zoom fit and the cutout read-back all use this framing, so a cutout fitted in the
// widget lines up with the picture in the file.
const float kShotFrame = 1.0f;

// The default branch is the back-lit channel, since RenderShot turns other numbers away before it
// asks. A new channel needs its own case here as well as a wider range check there.
SShotChannel ChannelOf(int nChannel)
{
    switch (nChannel)
    {
    case COpenGLShotMaker::kDiffuse:
        return {kUnlitMode, true, true, {128, 128, 128}};
    case COpenGLShotMaker::kNormal:
        // 128, 128, 255 is the usual encoding of a normal pointing straight out of the surface, so
        // uncovered texels read as flat.
        return {kNormalMapMode, false, true, {128, 128, 255}};
    case COpenGLShotMaker::kSpecular:
        // No file alpha: StoreShot sets the alpha to 255, and the back-lit channel replaces it
        // later.
        return {kUnlitMode, false, false, {0, 0, 0}};
    default:
        return {kUnlitMode, true, false, {0, 0, 0}};
    }
}

// The text after the last dot in capitals: "oak.tga" gives "TGA", and a path without a dot gives
// an empty string, which matches no format test.
std::string UpperExtension(const std::string& strPath)
{
    const size_t nDot = strPath.rfind('.');
    std::string strExtension = nDot == std::string::npos ? std::string() : strPath.substr(nDot + 1);
    // std::toupper is undefined for negative values, so the characters of a path outside ASCII go
    // in as unsigned char.
    std::transform(strExtension.begin(), strExtension.end(), strExtension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return strExtension;
}

// Bottom row first, B, G, R, A bytes, as read back.
bool WriteShotImage(const QImage& image, bool bFileAlpha, const std::string& strPath)
{
    // The Targa writer gets the rows as they were read back, bottom first; the flip below is for
    // the other formats alone.
    if (UpperExtension(strPath) == "TGA")
        return WriteTgaImage(image.convertToFormat(QImage::Format_RGBA8888), !bFileAlpha, strPath);
    // QImage::save takes the first row as the top one, so the picture is mirrored vertically, not
    // horizontally.
    const QImage topDown = image.mirrored(false, true);
    const QImage saved = bFileAlpha ? topDown : topDown.convertToFormat(QImage::Format_RGB888);
    // A null format lets Qt choose the encoder from the file's extension; 100 asks for the best
    // quality where the format has such a setting.
    return saved.save(QString::fromStdString(strPath), nullptr, 100);
}
} // namespace

COpenGLShotMaker::COpenGLShotMaker(QWidget* pParent) : QOpenGLWidget(pParent)
{
    // The fixed-function drawing needs a compatibility context; read-backs
    // need a single-sampled one.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSamples(0);
    format.setAlphaBufferSize(8);
    format.setStencilBufferSize(8);
    // The context is created from this format when the widget is first shown, so it has to be set
    // by then.
    setFormat(format);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Together with heightForWidth, which returns the width, this asks layouts to keep the widget
    // square like the shot.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_mSubjectFrame.SetIdentity();
    m_mSubject.SetIdentity();
    // A repaint can come before the first SetSubject, and RenderScene inverts this matrix, so it
    // starts as one that has an inverse.
    m_viewState.m_mView.SetIdentity();
}

COpenGLShotMaker::~COpenGLShotMaker() = default;

void COpenGLShotMaker::Redraw()
{
    // update() queues the repaint, and Qt merges several requests into one paintGL; callers
    // therefore must not expect the picture to have changed on return.
    update();
}

void COpenGLShotMaker::SetSubject(const ZelVector3& vBase, const ZelMatrix3& mFrame, const ZelBox& bounds)
{
    // FrameSubject works out the view matrix and the starting zoom. That zoom is kept apart in
    // m_fInitialZoom, since every later fit starts from it. The fit itself needs a current
    // context, so it is requested here and done in the next paintGL; this method asks for no
    // repaint of its own.
    const ShotFraming::Subject subject = ShotFraming::FrameSubject(vBase, mFrame, bounds);
    m_vSubjectBase = vBase;
    m_subjectBounds = bounds;
    m_mSubjectFrame = subject.m_mFrame;
    m_mSubject = subject.m_mSubject;
    m_viewState.m_mView = subject.m_mSubject;
    m_viewState.m_bViewIdentity = false;
    m_viewState.m_fZoom = subject.m_fZoom;
    m_fInitialZoom = subject.m_fZoom;
    m_bFitRequested = true;
}

void COpenGLShotMaker::ApplyViewState(const ShotViewState& state)
{
    m_viewState = state;
    // A fit still pending would overwrite the zoom just applied at the next repaint.
    // m_fInitialZoom stays that of the subject, so a later double click fits from there.
    m_bFitRequested = false;
    Redraw();
}

void COpenGLShotMaker::SetCutoutSettings(bool bGenerateMesh, const CutoutSettings& settings)
{
    m_bGenerateMesh = bGenerateMesh;
    m_cutoutSettings = settings;
    // The cutout is generated in paintGL, so GetCutoutGeometry shows the effect of new settings
    // after the repaint, not on return.
    Redraw();
}

// --- the widget ---------------------------------------------------------------------------

void COpenGLShotMaker::initializeGL()
{
    // The program has GLEW's entry points already; a widget shown alone
    // (tests) starts them here.
    ShotPasses::InitializeExtensions();
}

void COpenGLShotMaker::resizeGL(int nWidth, int nHeight)
{
    const qreal dRatio = devicePixelRatio();
    // Qt hands over logical units while the read-backs count device pixels: a width of 300 at a
    // ratio of 1.5 is stored as 450.
    m_nWidth = static_cast<int>(nWidth * dRatio);
    m_nHeight = static_cast<int>(nHeight * dRatio);
    // Until the user has moved the view, a new size fits the zoom again; after that the user's
    // zoom is kept.
    if (!m_bViewMoved)
        m_bFitRequested = true;
}

void COpenGLShotMaker::paintGL()
{
    // Leaves before a pending fit is used up, so the fit still happens at the first repaint after
    // the busy state ends.
    if (m_bBusy)
        return;
    // Comes first because the draws below use the zoom it finds. It draws into the same
    // framebuffer, which the next RenderScene clears.
    if (m_bFitRequested)
        FitView();
    if (!m_pReadBack)
        m_pReadBack = std::make_unique<ZelImage>();
    // The cutout is fitted to the subject as the shots frame it, then the
    // preview is drawn over that picture in its own framing.
    if (m_bGenerateMesh)
    {
        RenderScene(m_nWidth, m_nHeight, true, kShotFrame);
        ShotPasses::Finish();
        // The buffer is reused from paint to paint and allocated again when the size in pixels
        // changes.
        if (m_pReadBack->GetWidth() != m_nWidth || m_pReadBack->GetHeight() != m_nHeight)
            m_pReadBack->Allocate(m_nWidth, m_nHeight, 4);
        // Has to happen before the preview is drawn, which clears this picture from the
        // framebuffer.
        ShotPasses::ReadPixels(m_nWidth, m_nHeight, m_pReadBack->GetPixels());
    }
    RenderScene(m_nWidth, m_nHeight, true, kPreviewFrame);
    // The owner is called while the finished preview is in the framebuffer and the cutout's
    // wireframe is not yet over it.
    if (m_pOwner != nullptr)
        m_pOwner->StoreCurrentShot();
    ShotPasses::Finish();
    if (!m_bGenerateMesh)
        return;
    m_cutoutImage.m_nWidth = m_nWidth;
    m_cutoutImage.m_nHeight = m_nHeight;
    m_cutoutImage.m_nChannels = 4;
    // Borrowed from m_pReadBack, not copied. An Allocate after a resize may move the pixels, so
    // the pointer and the sizes are filled in anew on each paint.
    m_cutoutImage.m_pPixels = m_pReadBack->GetPixels();
    // For 450 x 450 pixels this is 810000 bytes; the casts make the product a size_t instead of an
    // int.
    m_cutoutImage.m_uiByteCount = 4 * static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight);
    // The order counts: the image first, then Generate with the settings, then GetResult inside
    // DrawCutoutOverlay.
    m_cutout.SetImage(&m_cutoutImage);
    m_cutout.Generate(&m_cutoutSettings);
    DrawCutoutOverlay();
}

void COpenGLShotMaker::DrawCutoutOverlay()
{
    std::vector<SCutoutPoint> vPoints;
    std::vector<int32_t> vIndices;
    m_cutout.GetResult(vPoints, vIndices);
    // The points span -1 to 1 over the shot's square, so the overlay needs the preview's frame to
    // lie on the subject: a point at 1 is drawn at 1 / 1.15, about 0.87 of the way to the edge.
    ShotPasses::DrawCutoutOverlay(vPoints, vIndices, kPreviewFrame);
}

void COpenGLShotMaker::ReadWidgetPixels(std::vector<uint8_t>& vPixels) const
{
    // A negative size counts as 0, which leaves the vector empty and skips the GL read. The read
    // uses the bound framebuffer, so a draw into the widget has to come before it.
    vPixels.assign(4 * static_cast<size_t>(std::max(m_nWidth, 0)) * static_cast<size_t>(std::max(m_nHeight, 0)), 0);
    if (!vPixels.empty())
        ShotPasses::ReadPixels(m_nWidth, m_nHeight, vPixels.data());
}

void COpenGLShotMaker::FitView()
{
    // Fitting always starts from the initial zoom, so repeated fits do not multiply up. The matrix
    // is left alone: a double click corrects the zoom but keeps the user's turn and pan. Needs the
    // widget's context current, as it is in paintGL.
    m_viewState.m_fZoom = m_fInitialZoom;
    RenderScene(m_nWidth, m_nHeight, true, kShotFrame);
    ShotPasses::Finish();
    std::vector<uint8_t> vPixels;
    ReadWidgetPixels(vPixels);
    const float fFactor = ShotFraming::FitFactor(vPixels.data(), m_nWidth, m_nHeight);
    // An initial zoom of 2 with a factor of 0.8 gives 1.6. The floor keeps the result above 0,
    // where RenderScene would draw nothing.
    m_viewState.m_fZoom = std::max(m_fInitialZoom * fFactor, 0.01f);
    m_bFitRequested = false;
}

void COpenGLShotMaker::RenderScene(int nWidth, int nHeight, bool bPreview, float fFrame)
{
    const float fZoom = m_viewState.m_fZoom;
    // The projection has no extent at zoom 0. Leaving before BeginScene keeps it paired with
    // EndScene, and the target keeps what it held.
    if (fZoom <= 0.0f)
        return;
    FrameView view;
    ShotPasses::BeginScene(nWidth, nHeight, fZoom, fFrame, view.m_adProjection);
    if (bPreview)
    {
        const ZelRgba background =
            m_pTreeWindow != nullptr ? m_pTreeWindow->GetBackgroundColor() : ZelRgba(0.5f, 0.5f, 0.5f, 1.0f);
        // Clamped because a value outside 0 to 1 would not fit a byte, and rounded to the nearest:
        // 0.5 x 255 + 0.5 gives 128.
        const uint8_t auiBackground[3] = {static_cast<uint8_t>(std::clamp(background.r, 0.0f, 1.0f) * 255.0f + 0.5f),
                                          static_cast<uint8_t>(std::clamp(background.g, 0.0f, 1.0f) * 255.0f + 0.5f),
                                          static_cast<uint8_t>(std::clamp(background.b, 0.0f, 1.0f) * 255.0f + 0.5f)};
        ShotPasses::ClearAll(auiBackground);
    }

    // Without a tree window the preview still shows the grey background and the attach dot.
    if (m_pTreeWindow != nullptr)
    {
        CTreeModel& model = m_pTreeWindow->GetTreeModel();
        const ZelMatrix4& mView = m_viewState.m_mView;
        // Inverts a copy, as the view state's own matrix is still needed for the draw.
        ZelMatrix4 mInverse = mView;
        mInverse.Invert();
        for (int i = 0; i < 16; ++i)
        {
            view.m_adModelview[i] = mView.m_af[i];
            view.m_adInverseModelview[i] = mInverse.m_af[i];
        }
        // The inverse's columns are the camera's axes in the model: right,
        // up, backwards, position.
        for (int i = 0; i < 3; ++i)
        {
            view.m_afCameraRight[i] = mInverse.m_af[i];
            view.m_afCameraUp[i] = mInverse.m_af[4 + i];
            // The third axis points backwards, out of the screen, so the viewing direction is its
            // negative.
            view.m_afCameraDirection[i] = -mInverse.m_af[8 + i];
            view.m_afCameraPosition[i] = mInverse.m_af[12 + i];
        }
        view.m_aiViewport[2] = m_nWidth;
        view.m_aiViewport[3] = m_nHeight;

        ShotPasses::PushViewMatrix(mView.m_af);
        // The draw derives the flag word from the mode: the preview's mode
        // gives back the word it found, not one derived for the unlit mode.
        const int nRenderMode = model.GetDrawState().GetRenderMode();
        const uint32_t uiDrawFlags = model.GetDrawState().GetDrawFlags();
        // For a shot RenderShot has already set the channel's mode, so the switch is for the
        // preview alone. A model already in the unlit mode passes here and at the check after the
        // draw without a change.
        if (bPreview && nRenderMode != kUnlitMode)
            model.GetDrawState().SetRenderMode(kUnlitMode);
        model.UpdateForDraw(nullptr);
        model.GetSceneDrawing().Draw(view);
        if (model.GetDrawState().GetRenderMode() != nRenderMode)
        {
            model.GetDrawState().SetRenderMode(nRenderMode);
            if (model.GetDrawState().GetDrawFlags() != uiDrawFlags)
                model.GetDrawState().SetDrawFlags(uiDrawFlags);
        }
        ShotPasses::PopViewMatrix();
    }

    if (bPreview)
        ShotPasses::DrawAttachDot();
    ShotPasses::EndScene();
    // Clears the capture flags after each draw, so they last for a single RenderScene. That is
    // enough because the specular and back-lit channels, which set them, have no pre-pass; giving
    // them one would need the flags set again before the main pass.
    if (m_pTreeWindow != nullptr)
        m_pTreeWindow->GetTreeModel().GetAssets().GetDrawState().SetCaptureFlags(false, false);
}

// --- the mouse ------------------------------------------------------------------------------

void COpenGLShotMaker::mousePressEvent(QMouseEvent* pEvent)
{
    // The first move is measured from here; a stale position would make the view jump when a drag
    // starts.
    m_lastMouse = pEvent->position().toPoint();
}

void COpenGLShotMaker::mouseReleaseEvent(QMouseEvent*)
{
    setCursor(Qt::ArrowCursor);
    Redraw();
}

void COpenGLShotMaker::mouseDoubleClickEvent(QMouseEvent*)
{
    // Left as a request because the fit draws and reads pixels, for which paintGL has the context
    // ready.
    m_bFitRequested = true;
    Redraw();
}

void COpenGLShotMaker::wheelEvent(QWheelEvent* pEvent)
{
    bool bPanReverse = false, bRotateReverse = false, bZoomReverse = false;
    ZelGetReverseNavigation(bPanReverse, bRotateReverse, bZoomReverse);
    const float s = bZoomReverse ? -1.0f : 1.0f;
    m_bViewMoved = true;
    // A usual wheel step of 120 multiplies the zoom by 1.12, or by 0.88 the other way. A larger
    // zoom widens the projection, so the subject looks smaller.
    m_viewState.m_fZoom *= 1.0f + static_cast<float>(pEvent->angleDelta().y()) * 0.001f * s;
    Redraw();
}

void COpenGLShotMaker::mouseMoveEvent(QMouseEvent* pEvent)
{
    bool bPanReverse = false, bRotateReverse = false, bZoomReverse = false;
    ZelGetReverseNavigation(bPanReverse, bRotateReverse, bZoomReverse);
    const QPoint position = pEvent->position().toPoint();
    const float dx = static_cast<float>(position.x() - m_lastMouse.x());
    const float dy = static_cast<float>(position.y() - m_lastMouse.y());
    const Qt::MouseButtons buttons = pEvent->buttons();
    ZelMatrix4& mView = m_viewState.m_mView;
    m_bViewMoved = true;

    // Tested before the left button alone, which would otherwise take the drag as a turn.
    if ((buttons & Qt::LeftButton) && (buttons & Qt::MiddleButton))
    {
        const float s = bZoomReverse ? -1.0f : 1.0f;
        // Dragging down 100 pixels gives a factor of 0.9, which makes the subject larger, unless
        // zooming is reversed.
        m_viewState.m_fZoom *= 1.0f - dy * 0.001f * s;
    }
    else if (buttons & Qt::LeftButton)
    {
        const float fSign = bRotateReverse ? -1.0f : 1.0f;
        ZelMatrix4 mX, mY, mTilted, mTurned;
        mX.SetIdentity();
        mX.RotateAxis(ZelVector3(1.0f, 0.0f, 0.0f), dy * kDegreesPerPixel * fSign);
        mY.SetIdentity();
        mY.RotateAxis(ZelVector3(0.0f, 1.0f, 0.0f), dx * kDegreesPerPixel * fSign);
        // The product goes into a separate matrix, because the view is still being read as an
        // operand. The tilt is applied first and the turn second, in the operand order the roll
        // and the pan also use.
        mX.Multiply(mTilted, mView);
        mY.Multiply(mTurned, mTilted);
        mView = mTurned;
    }
    else if (buttons & Qt::RightButton)
    {
        const float fSign = bRotateReverse ? -1.0f : 1.0f;
        ZelMatrix4 mZ, mTilted;
        mZ.SetIdentity();
        // The right button rolls the picture about the viewing axis; vertical movement has no part
        // in it.
        mZ.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), -dx * kDegreesPerPixel * fSign);
        mZ.Multiply(mTilted, mView);
        mView = mTilted;
    }
    else if (buttons & Qt::MiddleButton)
    {
        const float s = bPanReverse ? -1.0f : 1.0f;
        const float fZoom = m_viewState.m_fZoom;
        ZelMatrix4 mPan, mPanned;
        mPan.SetIdentity();
        // The shot's square is 2 x zoom wide and a pixel counts as a thousandth of it: at zoom 3,
        // 50 pixels move the subject by 0.3. Scaling by the zoom keeps the movement on screen the
        // same however far the view is zoomed. Elements 12 and 13 are the x and y translation.
        mPan[12] = dx * 0.001f * fZoom * 2.0f * s;
        // Negated because widget coordinates grow downwards and the view's y grows upwards.
        mPan[13] = -dy * 0.001f * fZoom * 2.0f * s;
        mPan.Multiply(mPanned, mView);
        mView = mPanned;
    }
    m_viewState.m_bViewIdentity = false;
    // Each event thus applies just the movement since the one before it.
    m_lastMouse = position;
    Redraw();
}

// --- shots ------------------------------------------------------------------------------------

bool COpenGLShotMaker::RenderShot(const std::string& strPath, int nChannel)
{
    // Both checks come before any state is touched, so these returns need no Restore. From the
    // definition of Restore on, every return has to run it, or the model stays in the shot's mode.
    if (nChannel < kDiffuse || nChannel > kBackLit)
    {
        ZelPrintf(ZelSysApp::Instance(), "<error>No shot of channel %d for \"%s\".\n", nChannel, strPath.c_str());
        return false;
    }
    if (m_pTreeWindow == nullptr || m_nResolution <= 0)
    {
        ZelPrintf(ZelSysApp::Instance(), "<error>The shot \"%s\" has no model or no size to render.\n",
                  strPath.c_str());
        return false;
    }
    const SShotChannel channel = ChannelOf(nChannel);
    CTreeModel& model = m_pTreeWindow->GetTreeModel();
    CAssets& assets = model.GetAssets();
    CShaderManager& shaders = model.GetBatches().GetShaderManager();
    CTreeWindowRenderState& renderState = m_pTreeWindow->GetRenderState();

    // 1. The channel's state. The draw-flag word is kept before the mode
    // changes: setting a mode derives flags from it.
    const int nRenderMode = model.GetDrawState().GetRenderMode();
    const uint32_t uiDrawFlags = model.GetDrawState().GetDrawFlags();
    // Capture flags and constants are cleared first, so that the channel starts from the same
    // state whatever was drawn before.
    assets.GetDrawState().SetCaptureFlags(false, false);
    shaders.SetConstantComponent(34, 1, 0.0f);
    shaders.SetConstantComponent(34, 2, 0.0f);
    if (model.GetDrawState().GetRenderMode() != channel.nRenderMode)
        model.GetDrawState().SetRenderMode(channel.nRenderMode);
    assets.GetDrawState().SetCaptureFlags(nChannel == kSpecular, nChannel == kBackLit);
    if (nChannel == kBackLit)
        shaders.SetConstantComponent(34, 2, 1.0f);

    // 2. Every row a multiple of 4 bytes.
    int nWidth = m_nResolution;
    // With 4 bytes the loop below never runs. With 3 a resolution of 510 grows to 512, since 1530
    // and 1533 bytes do not divide by 4 and 1536 does. The height keeps the resolution, so the
    // image can be up to 3 pixels wider than high.
    const int nBytesPerPixel = channel.bFileAlpha ? 4 : 3;
    while ((nWidth * nBytesPerPixel) % 4 != 0)
        ++nWidth;
    const int nHeight = m_nResolution;

    // 3. Drawing state of a shot.
    setCursor(Qt::WaitCursor);
    model.GetBakeTools().SetWindSuspended(false);
    // Follows the mode change, which derives the flag word anew and could bring the guides back.
    model.GetDrawState().SetDrawFlags(model.GetDrawState().GetDrawFlags() & ~kGuideFlags);
    const int nTransparency = model.GetDrawState().GetTransparencyStyle();
    model.GetDrawState().SetTransparencyStyle(kShotTransparency);
    const bool bWasRenderingScreenshot = renderState.m_bRenderingScreenshot;
    renderState.m_bRenderingScreenshot = true;

    // Captures by reference and runs on the two failure paths as well as at the end, so anything
    // new that a shot changes on the model belongs in here too.
    auto Restore = [&]() {
        setCursor(Qt::ArrowCursor);
        model.GetBakeTools().SetWindSuspended(false);
        // The mode first, then the word kept before it: it comes back whole.
        if (model.GetDrawState().GetRenderMode() != nRenderMode)
            model.GetDrawState().SetRenderMode(nRenderMode);
        model.GetDrawState().SetDrawFlags(uiDrawFlags);
        model.GetDrawState().SetTransparencyStyle(nTransparency);
        shaders.SetConstantComponent(40, 2, 0.0f);
        model.GetDrawState().SetSuppressDraw(false);
        shaders.SetConstantComponent(34, 1, 0.0f);
        shaders.SetConstantComponent(34, 2, 0.0f);
        assets.GetDrawState().SetCaptureFlags(false, false);
        renderState.m_bRenderingScreenshot = bWasRenderingScreenshot;
    };

    // 4. The off-screen target.
    if (!m_shotContext.MakeCurrent(context()))
    {
        // No target exists yet, so putting the state back is all there is to undo.
        ZelPrintf(ZelSysApp::Instance(), "<error>No off-screen context for the shot \"%s\".\n", strPath.c_str());
        Restore();
        return false;
    }
    // Created after the shot's context is current and deleted in DrawShotPasses before that
    // context is released, as GL objects need their context for both.
    CFramebuffer target;
    if (!target.Create(nWidth, nHeight, CFramebuffer::COLOR_RGBA8, true))
    {
        ZelPrintf(ZelSysApp::Instance(), "<error>No %d x %d off-screen target for the shot \"%s\".\n", nWidth,
                  nHeight, strPath.c_str());
        // Released here because DrawShotPasses, which does so on the normal path, is not reached.
        m_shotContext.Release();
        Restore();
        return false;
    }
    target.Bind();

    // 5, 6. Pixel store, clear state and light.
    ShotPasses::PrepareTarget(nWidth, nHeight);
    // A model without a light leaves the shader's light constants as they were.
    if (ZelLight* pLight = model.GetLight())
        LoadSceneLight(*pLight, model.GetBatches().GetShaderManager());

    // 7. B, G, R, A bytes, bottom row first.
    QImage image(nWidth, nHeight, QImage::Format_ARGB32);
    // ARGB32 lies in memory as B, G, R, A on a little-endian machine, and its rows carry no
    // padding, so the read-back can go straight in. QImage shares its data on copying, so writes
    // through this pointer have to be finished before the image is copied anywhere.
    uint8_t* pPixels = image.bits();

    // StoreShot needs pixels and no GL, so the context may be gone by then. It does have to run
    // before Restore, because it reads the channel's render mode from the draw state.
    DrawShotPasses(channel, target, nWidth, nHeight, pPixels);
    const bool bWritten = StoreShot(image, pPixels, channel, nChannel, strPath);

    // 16. Everything back.
    Restore();
    return bWritten;
}

// Steps 8 to 10: the passes into the target, read back into pPixels; the target is deleted and the
// context released after.
void COpenGLShotMaker::DrawShotPasses(const SShotChannel& channel, CFramebuffer& target, int nWidth, int nHeight,
                                      uint8_t* pPixels)
{
    CShaderManager& shaders = m_pTreeWindow->GetTreeModel().GetBatches().GetShaderManager();
    // 8. The subject's colours spread outwards, drawn behind it.
    unsigned int uiBleed = 0;
    if (channel.bPrePass)
    {
        // The stencil turns coverage into alpha, so the pixels read back tell the subject from the
        // clear colour. pPixels is just scratch space here; the read at the end overwrites it.
        ShotPasses::ClearAll(channel.auiClear);
        ShotPasses::MarkStencil();
        RenderScene(nWidth, nHeight, false, kShotFrame);
        ShotPasses::WriteStencilAlpha();
        ShotPasses::Finish();
        ShotPasses::ReadPixels(nWidth, nHeight, pPixels);
        uiBleed = CreateEdgeBleedTexture(pPixels, nWidth, nHeight);
    }

    // 9. The main pass; alpha from the stencil with file alpha. One sample:
    // no accumulation.
    target.Bind();
    // The backdrop goes in after the clear and before the stencil is marked. It therefore fills
    // the colours around the subject without counting as coverage, and the file's alpha still
    // follows the model alone.
    ShotPasses::ClearAll(channel.auiClear);
    if (uiBleed != 0)
        ShotPasses::DrawTextureBehind(uiBleed);
    shaders.SetConstant4(39, 0.0f, 0.0f, 0.0f, 0.0f);
    if (channel.bFileAlpha)
        ShotPasses::MarkStencil();
    RenderScene(nWidth, nHeight, false, kShotFrame);
    if (channel.bFileAlpha)
        ShotPasses::WriteStencilAlpha();

    // 10. Read back.
    ShotPasses::FinishPass();
    // Texture and target are deleted while the shot's context is current, the target after its
    // pixels are read; releasing the context comes last.
    ShotPasses::DeleteTexture(uiBleed);
    ShotPasses::ReadPixels(nWidth, nHeight, pPixels);
    shaders.SetConstant4(39, 0.0f, 0.0f, 0.0f, 0.0f);
    target.Delete();
    m_shotContext.Release();
}

// Steps 11 to 15: the read-back pixels adjusted, then kept or written; false when the file is not written.
bool COpenGLShotMaker::StoreShot(QImage& image, uint8_t* pPixels, const SShotChannel& channel, int nChannel,
                                 const std::string& strPath)
{
    // Works in place: pPixels points into image, so the steps up to the opaque fill change the
    // picture that is then kept or written.
    CTreeModel& model = m_pTreeWindow->GetTreeModel();
    const int nWidth = image.width();
    // The normal step gets 1 minus the intensity: the default intensity of 1 passes 0, an
    // intensity of 0.25 passes 0.75.
    const int nHeight = image.height();
    // 11. Normal-map modes.
    if (model.GetDrawState().GetRenderMode() == kNormalMapMode ||
        model.GetDrawState().GetRenderMode() == kGeometryNormalMapMode)
        ScreenshotPixels::AdjustNormalIntensity(pPixels, nWidth, nHeight, 1.0f - m_fNormalIntensity);
    // 12. Without file alpha the written image is opaque.
    if (!channel.bFileAlpha)
    {
        // Alpha is the fourth byte. ClearAll left it at 0 and no stencil pass raised it, so
        // without this the image would be transparent.
        for (size_t i = 0; i < static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight); ++i)
            pPixels[4 * i + 3] = 255;
    }

    bool bWritten = true;
    // The specular channel reports success without a file. A second specular shot replaces the
    // kept image, and a back-lit shot uses it up.
    if (nChannel == kSpecular)
    {
        // 13. Kept for the back-lit channel.
        m_keptSpecular = image;
    }
    else
    {
        // 14. The back-lit red becomes the alpha of the kept specular colours.
        if (nChannel == kBackLit && !m_keptSpecular.isNull())
        {
            // The merge goes pixel by pixel, so both images need the same size. A resolution that
            // is a multiple of 4 gives both channels the same width.
            if (m_keptSpecular.size() == image.size())
            {
                // bits() detaches this copy from the kept image before the merge writes into it.
                QImage merged = m_keptSpecular;
                ScreenshotPixels::MergeTransmissionAlpha(merged.bits(), image.constBits(), nWidth, nHeight,
                                                         kBackLitScalar);
                image = merged;
            }
            // Dropped whether or not it was merged, so that it cannot end up in the back-lit shot
            // of another subject.
            m_keptSpecular = QImage();
        }
        // 15. The file.
        bWritten = WriteShotImage(image, channel.bFileAlpha, strPath);
        if (!bWritten)
            ZelPrintf(ZelSysApp::Instance(), "<error>The shot \"%s\" could not be written.\n", strPath.c_str());
    }
    return bWritten;
}

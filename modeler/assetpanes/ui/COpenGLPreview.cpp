/*
 * Shows one asset record in a GL widget: a colour set on a sphere, a mesh, or the image of a
 * material layer, displacement or mask. A Show or Set call stores kind and record, resets the view
 * and asks for a repaint; paintGL then builds what is lacking and draws, since GL objects need the
 * current context. Two members change meaning with the kind: m_nSlot is a layer number for
 * material layers but a GL name for meshes and grey images, and m_view is a rotation for sphere
 * and mesh but zoom and pan for images.
 */
#include "assetpanes/ui/COpenGLPreview.h"

#include "AppDataPath.h"
#include "Zel3dCamera.h"
#include "assetpanes/MeshFraming.h"
#include "assetpanes/PreviewFit.h"
#include "assetpanes/gl/AssetPreviewGl.h"
#include "assets/CAssets.h"
#include "assets/MaterialTextureLayers.h"
#include "assets/SColorSetAsset.h"
#include "assets/SMaskAsset.h"
#include "assets/SMaterialAsset.h"
#include "assets/SMeshAsset.h"
#include "assets/SRoughnessAsset.h"
#include "gl/ZelGlTexture.h"
#include "model/TreeModel.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <functional>

// Shared by all previews; while false, DrawMesh passes no alignment texture to the mesh view.
bool COpenGLPreview::s_bShowAlignmentHelp = true;

namespace
{

// The colour-set sphere, one for every preview, loaded on first need.
SMeshAsset& ColorSetSphere()
{
    static SMeshAsset s_sphere;
    return s_sphere;
}

} // namespace

COpenGLPreview::COpenGLPreview(QWidget* pParent) : QOpenGLWidget(pParent)
{
    // The fixed-function drawing needs a compatibility context.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    // The format must be set before the widget is first shown, because the context is created from
    // it then.
    setFormat(format);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag layouts would not ask heightForWidth, and the preview would not follow the
    // image's proportions.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // For images the identity means zoom 1 in element 0 and no pan in elements 1 and 2.
    m_view.SetIdentity();
}

COpenGLPreview::~COpenGLPreview()
{
    // For a material layer m_nSlot is a layer number, not a GL name, so that kind must not reach
    // the delete calls. The context is made current first because the delete acts on the current
    // one.
    if (m_nSlot != 0 && (m_nKind == KindMesh || m_nKind == KindDisplacement || m_nKind == KindMask) &&
        context() != nullptr)
    {
        makeCurrent();
        if (m_nKind == KindMesh)
            AssetPreviewGl::DeleteList(static_cast<unsigned>(m_nSlot));
        else
            AssetPreviewGl::DeleteTexture(static_cast<unsigned>(m_nSlot));
        doneCurrent();
    }
}

void COpenGLPreview::RedrawNow()
{
    // QOpenGLWidget draws at the next update; repaint makes it now when shown.
    if (isVisible())
        repaint();
    else
        update();
}

void COpenGLPreview::ResetView() { m_view.SetIdentity(); }

// Depends on m_nKind, so callers set the kind first. The order of the two rotations matters, as
// swapping them gives another view.
void COpenGLPreview::ResetOrbit()
{
    m_view.SetIdentity();
    if (m_nKind == KindColorSet)
    {
        m_view.RotateX(-45.0f);
        m_view.RotateZ(-45.0f);
    }
    else
    {
        m_view.RotateZ(180.0f);
        m_view.RotateX(-30.0f);
    }
}

// A record held by index shows nothing after a change of library until the next Show or Set call;
// one held by pointer stays. Passing the same library again keeps the index.
void COpenGLPreview::SetAssets(CAssets* pAssets)
{
    if (pAssets == m_pAssets)
        return;
    // A place in the old library means nothing in the new one.
    m_nRecordIndex = -1;
    m_pAssets = pAssets;
}

// Remembers a record of the library by its index, because a growing vector moves its elements and
// would leave a pointer dangling. For example, the third element of a list of five gives index 2.
// A record outside the list is held by pointer, and its owner must keep it alive while it is
// shown.
template <class T>
void COpenGLPreview::HoldRecord(T* pRecord, const std::vector<T>* pList)
{
    m_nRecordIndex = -1;
    m_pOwnRecord = nullptr;
    if (pRecord == nullptr)
        return;
    // std::less orders unrelated pointers too, where the built-in comparison gives no dependable
    // result.
    const std::less<const T*> before;
    if (pList != nullptr && !pList->empty() && !before(pRecord, pList->data()) &&
        before(pRecord, pList->data() + pList->size()))
        m_nRecordIndex = static_cast<int>(pRecord - pList->data());
    else
        m_pOwnRecord = pRecord;
}

// Finds the record afresh at each call, so the result should not be kept across changes to the
// library. The pointer is untyped: callers must cast it to the type that belongs to m_nKind, and
// must expect null.
void* COpenGLPreview::Record() const
{
    if (m_nRecordIndex < 0 || m_pAssets == nullptr)
        return m_pOwnRecord;
    const size_t nIndex = static_cast<size_t>(m_nRecordIndex);
    switch (m_nKind)
    {
    case KindColorSet: return m_pAssets->GetColorSetAt(nIndex);
    // The whole material is the record here; m_nSlot picks the layer within it.
    case KindTextureLayer: return m_pAssets->GetMaterialAt(nIndex);
    case KindMesh: return m_pAssets->GetMeshAt(nIndex);
    case KindDisplacement: return m_pAssets->GetDisplacementAt(nIndex);
    case KindMask: return m_pAssets->GetMaskAt(nIndex);
    default: return nullptr;
    }
}

void COpenGLPreview::ShowColorSet(SColorSetAsset* pColorSet)
{
    m_nKind = KindColorSet;
    HoldRecord(pColorSet, m_pAssets != nullptr ? &m_pAssets->GetColorSets() : nullptr);
    ResetOrbit();
    // The preferred height depends on kind and record, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void COpenGLPreview::SetMaterialLayer(SMaterialAsset* pMaterial, int nLayer, int nChannels)
{
    m_nKind = KindTextureLayer;
    HoldRecord(pMaterial, m_pAssets != nullptr ? &m_pAssets->GetMaterials() : nullptr);
    // Kept within 0 to 4 because it later indexes the material's layer arrays: 7 becomes 4 and -1
    // becomes 0.
    m_nSlot = std::clamp(nLayer, 0, 4);
    m_nChannels = nChannels;
    ResetView();
    updateGeometry();
    update();
}

void COpenGLPreview::SetMesh(SMeshAsset* pMesh)
{
    m_nKind = KindMesh;
    HoldRecord(pMesh, m_pAssets != nullptr ? &m_pAssets->GetMeshes() : nullptr);
    ResetOrbit();
    // Only marks the display list as stale; DrawMesh replaces it at the next paint, when the
    // context is current.
    m_bRebuild = true;
    updateGeometry();
    update();
}

void COpenGLPreview::ShowDisplacement(SRoughnessAsset* pDisplacement)
{
    m_nKind = KindDisplacement;
    HoldRecord(pDisplacement, m_pAssets != nullptr ? &m_pAssets->GetDisplacements() : nullptr);
    m_bRebuild = true;
    ResetView();
    updateGeometry();
    update();
}

void COpenGLPreview::ShowMask(SMaskAsset* pMask)
{
    m_nKind = KindMask;
    HoldRecord(pMask, m_pAssets != nullptr ? &m_pAssets->GetMasks() : nullptr);
    m_bRebuild = true;
    ResetView();
    updateGeometry();
    update();
}

// Keeps the orbit, so levels can be compared from the same angle. The level is stored unchecked;
// DrawMesh tests its range.
void COpenGLPreview::SetLod(int nLevel)
{
    m_nLevel = nLevel;
    m_bRebuild = true;
    RedrawNow();
}

// For a record whose contents changed in place. It makes the next paint rebuild the mesh list or
// grey texture; material layers ignore the flag and reload by their own LayerReload entry.
void COpenGLPreview::Invalidate()
{
    m_bRebuild = true;
    RedrawNow();
}

// False when no image can be drawn, which includes colour sets and meshes. For displacements and
// masks the sizes are written even when the result is false, so callers must test the result
// before using them.
bool COpenGLPreview::GetImageSize(int& nWidth, int& nHeight) const
{
    if (Record() == nullptr)
        return false;
    if (m_nKind == KindTextureLayer)
    {
        const SMaterialAsset& m = *static_cast<const SMaterialAsset*>(Record());
        if (!MaterialTextureLayers::IsTextureLayerLoaded(m, m_nSlot))
            return false;
        nWidth = MaterialTextureLayers::GetTextureLayerWidth(m, m_nSlot);
        nHeight = MaterialTextureLayers::GetTextureLayerHeight(m, m_nSlot);
        return true;
    }
    if (m_nKind == KindDisplacement)
    {
        const SRoughnessAsset& d = *static_cast<const SRoughnessAsset*>(Record());
        nWidth = d.Width;
        nHeight = d.Height;
        return !d.Pixels.empty();
    }
    if (m_nKind == KindMask)
    {
        const SMaskAsset& m = *static_cast<const SMaskAsset*>(Record());
        nWidth = m.Width;
        nHeight = m.Height;
        return !m.Pixels.empty();
    }
    return false;
}

void COpenGLPreview::FillTexture()
{
    if (m_nKind != KindTextureLayer)
        return;
    int tw = 0, th = 0;
    if (GetImageSize(tw, th))
    {
        ResetView();
        m_view[0] = FillZoom(tw, th, width(), height());
    }
    // The widget may have another size by the time it paints, so DrawTextureLayer works out the
    // zoom again from the size it has then.
    m_bRefit = true;
}

// Passes the image's height over its width on to PreviewHeightForWidth: 512 by 256 gives 0.5.
// Without a usable size the ratio stays 1, and the width test also prevents a division by zero. A
// mask's own proportions count only for Type 2.
int COpenGLPreview::heightForWidth(int nWidth) const
{
    if (isHidden())
        return nWidth;
    float fRatio = 1.0f;
    int tw = 0, th = 0;
    bool bHasSize = false;
    if (m_nKind == KindDisplacement && Record() != nullptr)
    {
        const SRoughnessAsset& d = *static_cast<const SRoughnessAsset*>(Record());
        tw = d.Width;
        th = d.Height;
        bHasSize = true;
    }
    else if (m_nKind == KindMask && Record() != nullptr)
        bHasSize = static_cast<const SMaskAsset*>(Record())->Type == 2 && GetImageSize(tw, th);
    else if (m_nKind == KindTextureLayer)
        bHasSize = GetImageSize(tw, th);
    if (bHasSize && tw > 0)
        fRatio = static_cast<float>(th) / static_cast<float>(tw);
    return PreviewHeightForWidth(nWidth, fRatio);
}

// Qt calls this with the widget's context current, before the first paint.
void COpenGLPreview::initializeGL()
{
    if (!m_alignment.IsLoaded())
        ZelLoadTexture(m_alignment, AppDataPath("Asset Bars/mesh_visual_aids.tga").toUtf8().constData(), false);
}

void COpenGLPreview::resizeGL(int nWidth, int nHeight)
{
    // Qt passes logical sizes here; paintGL replaces them with device pixels before anything is
    // drawn.
    m_nWidth = nWidth;
    m_nHeight = nHeight;
}

void COpenGLPreview::paintGL()
{
    // The widget's frame buffer is in device pixels.
    const int w = static_cast<int>(width() * devicePixelRatioF());
    // At a device pixel ratio of 1.5, a widget 300 units high gives 450 pixels.
    const int h = static_cast<int>(height() * devicePixelRatioF());
    m_nWidth = w;
    m_nHeight = h;
    const bool bLight = (m_nKind == KindTextureLayer || m_nKind == KindDisplacement) && Record() != nullptr;
    AssetPreviewGl::BeginPaint(w, h, bLight);

    switch (m_nKind)
    {
    case KindColorSet: DrawColorSet(); break;
    case KindTextureLayer: DrawTextureLayer(); break;
    case KindMesh: DrawMesh(); break;
    case KindDisplacement:
        if (Record() != nullptr)
        {
            const SRoughnessAsset& d = *static_cast<const SRoughnessAsset*>(Record());
            DrawGreyImage(d.Pixels, d.Width, d.Height, d.FileName);
        }
        break;
    case KindMask:
        if (Record() != nullptr)
        {
            const SMaskAsset& m = *static_cast<const SMaskAsset*>(Record());
            DrawGreyImage(m.Pixels, m.Width, m.Height, m.FileName);
        }
        break;
    default: break;
    }
    AssetPreviewGl::EndPaint();

    const SMeshAsset* pMesh = m_nKind == KindMesh ? static_cast<const SMeshAsset*>(Record()) : nullptr;
    if (pMesh != nullptr && !pMesh->HasUnwrappedUVs && m_nSlot != 0)
    {
        // The painter changes GL state, so it is opened only after the GL drawing has ended.
        QPainter painter(this);
        QFont font = painter.font();
        font.setPixelSize(15);
        painter.setFont(font);
        painter.setPen(QColor(255, 153, 51));
        // QPainter works in logical units, hence height() and not the device-pixel m_nHeight.
        painter.drawText(QPoint(5, height() - 7), "Overlapping UVs present, will not work with Tolvast");
    }
}

void COpenGLPreview::DrawTextureLayer()
{
    if (Record() == nullptr)
        return;
    SMaterialAsset& material = *static_cast<SMaterialAsset*>(Record());
    // A layer whose file changed loads here, with this widget's context current.
    if (m_pAssets != nullptr && material.LayerReload[m_nSlot] &&
        MaterialTextureLayers::HasTextureLayerFile(material, m_nSlot))
        m_pAssets->LoadTextureLayer(material, m_nSlot);
    int tw = 0, th = 0;
    if (!GetImageSize(tw, th))
    {
        if (MaterialTextureLayers::HasTextureLayerFile(material, m_nSlot))
            AssetPreviewGl::DrawMissingImage();
        // A layer without a file stays blank; only one that names a file gets the missing-image
        // sign.
        return;
    }
    if (m_bRefit)
    {
        ResetView();
        m_view[0] = FillZoom(tw, th, m_nWidth, m_nHeight);
    }
    const SPreviewFit sFit = FitImageToView(tw, th, m_nWidth, m_nHeight);
    ClampPan(sFit, m_view[0], m_view[1], m_view[2]);
    // Only layers 1 and 4 take part in the inversion, and only when the material asks for it.
    const bool bInvertGreen = material.InvertGreenChannel && (m_nSlot == 1 || m_nSlot == 4);
    AssetPreviewGl::DrawTextureLayer(material, m_nSlot, sFit, m_view, m_nChannels, bInvertGreen, m_bDimmed, m_nWidth,
                                     m_nHeight);
}

void COpenGLPreview::DrawGreyImage(const std::vector<float>& vPixels, int nWidth, int nHeight,
                                   const std::string& strFile)
{
    // Negative sizes are raised to 0 before the cast, which would otherwise turn -1 into a huge
    // count.
    const size_t nCount = static_cast<size_t>(std::max(nWidth, 0)) * static_cast<size_t>(std::max(nHeight, 0));
    // Fewer pixels than the size promises would make the upload read past the end: 256 by 256
    // needs 65536 values.
    if (vPixels.empty() || nCount == 0 || vPixels.size() < nCount)
    {
        if (!strFile.empty())
        {
            AssetPreviewGl::SquareViewport(m_nWidth, m_nHeight);
            AssetPreviewGl::DrawMissingImage();
        }
        return;
    }
    // Zooming and panning redraw the texture already uploaded; only a first paint or a stale mark
    // uploads again. The old name is handed in and the returned one kept.
    if (m_nSlot == 0 || m_bRebuild)
    {
        m_nSlot = static_cast<int>(
            AssetPreviewGl::UploadGreyImage(static_cast<unsigned>(m_nSlot), vPixels, nWidth, nHeight));
        m_bRebuild = false;
    }
    const SPreviewFit sFit = FitImageToView(nWidth, nHeight, m_nWidth, m_nHeight);
    ClampPan(sFit, m_view[0], m_view[1], m_view[2]);
    AssetPreviewGl::DrawGreyImage(static_cast<unsigned>(m_nSlot), sFit, m_view);
}

void COpenGLPreview::DrawMesh()
{
    const SMeshAsset* pMesh = static_cast<const SMeshAsset*>(Record());
    if (m_bRebuild)
    {
        AssetPreviewGl::DeleteList(static_cast<unsigned>(m_nSlot));
        // Stays 0 if the framing below is not valid, which the code further down takes as nothing
        // to draw.
        m_nSlot = 0;
        const SMeshFraming sFraming = FrameMeshLevel(pMesh, m_nLevel, m_bShowQuads);
        if (sFraming.bValid)
        {
            m_nSlot = static_cast<int>(
                AssetPreviewGl::BuildMeshList(pMesh->Lods[m_nLevel], sFraming, m_bShowQuads, m_bScribed));
            const ZelVector3 m = sFraming.sOriginMarker;
            // Kept in a member because later paints reuse the list without framing the mesh again.
            m_afOriginMarker[0] = m.x;
            m_afOriginMarker[1] = m.y;
            m_afOriginMarker[2] = m.z;
        }
        m_bRebuild = false;
    }
    AssetPreviewGl::BeginMeshView(m_nWidth, m_nHeight);
    // Guards the reads of Lods below, since SetLod accepts any number and the mesh may be null.
    const bool bLevelValid = pMesh != nullptr && m_nLevel >= 0 && m_nLevel < SMeshAsset::kLodCount;
    // Nothing drawable: a level that names a file shows why; a level with
    // vertices but nothing to draw (quads asked for, none built) shows the axes.
    if (m_nSlot == 0)
    {
        if (bLevelValid && !pMesh->Lods[m_nLevel].FileName.empty() && !pMesh->Collection)
        {
            if (pMesh->RunTimeModel)
                DrawRuntimeModelLogo();
            else
                AssetPreviewGl::DrawMissingImage();
            return;
        }
        if (!bLevelValid || pMesh->Lods[m_nLevel].Vertices.empty())
            return;
    }
    // The UV view reads the level's data directly, while the normal view draws the prepared list.
    if (m_bShowUniqueUVs)
        AssetPreviewGl::DrawUnwrappedUVs(bLevelValid ? &pMesh->Lods[m_nLevel] : nullptr, m_nWidth, m_nHeight);
    else
        AssetPreviewGl::DrawMeshView(static_cast<unsigned>(m_nSlot), m_view, m_nWidth, m_nHeight, m_bLit,
                                     m_bCullBackfaces, m_afOriginMarker, s_bShowAlignmentHelp ? &m_alignment : nullptr);
    // The bar under the warning paintGL writes with Qt's painter.
    if (pMesh != nullptr && !pMesh->HasUnwrappedUVs)
        AssetPreviewGl::DrawOverlapBar(m_nWidth, m_nHeight);
}

void COpenGLPreview::DrawRuntimeModelLogo()
{
    // Loaded at the first paint that needs it and then reused by this widget.
    if (!m_logo.IsLoaded())
        ZelLoadTexture(m_logo, AppDataPath("VRT.png").toUtf8().constData(), false);
    AssetPreviewGl::DrawLogo(m_logo);
}

void COpenGLPreview::DrawColorSet()
{
    // Runs before the test below, so the view is set up even when there is nothing to show.
    const ZelVector3 vEye = AssetPreviewGl::BeginColorSetView(m_view, m_nWidth, m_nHeight);
    // The sphere is shaded by the tree model's preview programs.
    if (Record() == nullptr || m_pModel == nullptr || !AssetPreviewGl::HasVertexAttributes())
        return;
    SMeshAsset& sphere = ColorSetSphere();
    SMeshLod& lod = sphere.Lods[0];
    // Empty vertices mean not loaded yet. All previews share the sphere, so the first one to paint
    // a colour set loads it for the rest; while it stays empty, each such paint tries again.
    if (lod.Vertices.empty())
    {
        // Taken as the file has it: no load-time corrections.
        lod.FileName = AppDataPath("Asset Bars/sphere.obj").toStdString();
        sphere.FixWinding = false;
        sphere.FlipNormals = false;
        sphere.Embedded = false;
        sphere.Flip = 0;
        // Taken from a fresh record, so the orientation is the type's default.
        sphere.Orient = SMeshAsset().Orient;
        m_pModel->GetAssets().LoadMeshLod(sphere, -1);
    }
    // The order matters: this prepares the colour set's shading, the sphere is drawn with it, and
    // the unbinding afterwards keeps it from affecting later drawing.
    m_pModel->GetBatches().DrawGeometryPreview(*static_cast<SColorSetAsset*>(Record()), vEye);
    AssetPreviewGl::DrawSphereAttributes(lod);
    m_pModel->GetBatches().UnbindShaderIfUsed();
}

void COpenGLPreview::mousePressEvent(QMouseEvent* pEvent)
{
    // Stored for every button, so that the first move measures from the point of the press.
    m_lastMouse = pEvent->pos();
    if (pEvent->button() != Qt::RightButton)
        return;
    if (m_nKind == KindTextureLayer)
    {
        QMenu menu(this);
        const char* apNames[3] = {"Show RGBA", "Show RGB", "Show Alpha"};
        for (int i = 0; i < 3; ++i)
            menu.addAction(apNames[i])->setData(i);
        // A dismissed menu returns null and leaves the channels as they were; otherwise 0 is RGBA,
        // 1 is RGB and 2 is alpha.
        if (QAction* pChosen = menu.exec(pEvent->globalPosition().toPoint()))
            m_nChannels = pChosen->data().toInt();
        RedrawNow();
    }
    else if (m_nKind == KindMesh)
    {
        QMenu menu(this);
        // Flags and names must stay in the same order, as the action's number indexes both.
        bool* apFlags[4] = {&m_bLit, &m_bCullBackfaces, &m_bScribed, &m_bShowUniqueUVs};
        const char* apNames[4] = {"Lit", "Cull backfaces", "Scribed", "Show unique uvs"};
        for (int i = 0; i < 4; ++i)
        {
            QAction* pAction = menu.addAction(apNames[i]);
            pAction->setCheckable(true);
            pAction->setChecked(*apFlags[i]);
            pAction->setData(i);
        }
        if (QAction* pChosen = menu.exec(pEvent->globalPosition().toPoint()))
        {
            const int i = pChosen->data().toInt();
            *apFlags[i] = !*apFlags[i];
            // Scribed is built into the display list, so it needs a new one; the other three flags
            // are read at each draw.
            if (i == 2)
                m_bRebuild = true;
        }
        RedrawNow();
    }
}

void COpenGLPreview::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint d = pEvent->pos() - m_lastMouse;
    m_lastMouse = pEvent->pos();
    bool bPanReverse = false, bRotateReverse = false, bZoomReverse = false;
    ZelGetReverseNavigation(bPanReverse, bRotateReverse, bZoomReverse);
    const Qt::MouseButtons buttons = pEvent->buttons();
    if (m_nKind == KindColorSet || m_nKind == KindMesh)
    {
        if (buttons != Qt::NoButton)
        {
            setCursor(Qt::ClosedHandCursor);
            // Half a degree for each pixel: a drag of 20 pixels down turns by -10 about X.
            m_view.RotateX(static_cast<float>(d.y()) * -0.5f);
            m_view.RotateZ(static_cast<float>(d.x()) * -0.5f);
            // Many small rotations add up rounding errors that would slowly skew the matrix.
            m_view.Orthonormalize();
        }
    }
    else if ((buttons & Qt::LeftButton) && (buttons & Qt::MiddleButton))
    {
        // Both buttons together zoom, and this case must come before the single-button one, which
        // would also match. Moving 100 pixels down adds 1.0 unless reversed, and the zoom stops at
        // 1.
        setCursor(Qt::SizeVerCursor);
        const float fStep = 0.01f * static_cast<float>(d.y());
        m_view[0] = std::max(m_view[0] + (bZoomReverse ? -fStep : fStep), 1.0f);
    }
    else if (buttons & (Qt::LeftButton | Qt::MiddleButton))
    {
        setCursor(Qt::SizeAllCursor);
        // Dividing by the zoom makes the pan finer when close: 100 pixels in a widget 400 wide add
        // 0.5 at zoom 1 and 0.125 at zoom 4. Y is subtracted because widget coordinates grow
        // downwards. DrawTextureLayer and DrawGreyImage pass the pan to ClampPan at the next
        // paint.
        const float k = (bPanReverse ? -2.0f : 2.0f) / m_view[0];
        m_view[1] += static_cast<float>(d.x()) * k / std::max(width(), 1);
        m_view[2] -= static_cast<float>(d.y()) * k / std::max(height(), 1);
    }
    RedrawNow();
}

void COpenGLPreview::mouseReleaseEvent(QMouseEvent*)
{
    setCursor(Qt::ArrowCursor);
    RedrawNow();
}

void COpenGLPreview::wheelEvent(QWheelEvent* pEvent)
{
    if (m_nKind == KindTextureLayer || m_nKind == KindDisplacement || m_nKind == KindMask)
    {
        bool bPanReverse = false, bRotateReverse = false, bZoomReverse = false;
        ZelGetReverseNavigation(bPanReverse, bRotateReverse, bZoomReverse);
        // A usual wheel notch of 120 gives -0.12, so turning forward zooms out unless reversed,
        // never below 1.
        const float fStep = static_cast<float>(pEvent->angleDelta().y()) * -0.001f;
        m_view[0] = std::max(m_view[0] + (bZoomReverse ? -fStep : fStep), 1.0f);
    }
    RedrawNow();
}

void COpenGLPreview::mouseDoubleClickEvent(QMouseEvent*)
{
    if (m_nKind == KindColorSet || m_nKind == KindMesh)
        ResetOrbit();
    else
    {
        int tw = 0, th = 0;
        if (GetImageSize(tw, th))
        {
            // Switches between the whole image and the filled view. The exact comparison works
            // because ResetView stores exactly these values; after any pan or zoom the first
            // double click resets.
            if (m_view[0] == 1.0f && m_view[1] == 0.0f && m_view[2] == 0.0f)
                m_view[0] = FillZoom(tw, th, width(), height());
            else
                ResetView();
        }
    }
    RedrawNow();
}

#include "assetpanes/ui/COpenGLPreview.h"

#include "AppDataPath.h"
#include "Zel3dCamera.h"
#include "assetpanes/MeshFraming.h"
#include "assetpanes/PreviewFit.h"
#include "assetpanes/ui/ImageQuad.h"
#include "assets/CAssets.h"
#include "assets/SColorSetAsset.h"
#include "assets/SMaskAsset.h"
#include "assets/SMaterialAsset.h"
#include "assets/SMeshAsset.h"
#include "assets/SRoughnessAsset.h"
#include "gl/ZelGlTexture.h"
#include "model/TreeModel.h"

#include <QMenu>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

bool COpenGLPreview::s_bShowAlignmentHelp = true;

namespace
{

// The green-inversion program shared by every preview: 0 not made yet,
// -1 refused by the driver (never tried again).
int s_nGreenProgram = 0;
const char c_acGreenInversion[] = "!!ARBfp1.0\nTEMP tex0;\nTEX tex0, fragment.texcoord[0], texture[0], 2D;\n"
                                  "SUB tex0.g, 1.0, tex0.g;\nMOV result.color, tex0;\nEND\n";
static_assert(sizeof(c_acGreenInversion) - 1 == 123, "program text");

void PixelProjection(int w, int h)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, w - 1.0, -1.0, h - 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Checker(int w, int h, int nCell, float fOdd, float fAlpha)
{
    glColor4f(fOdd, fOdd, fOdd, fAlpha);
    glBegin(GL_QUADS);
    const int nColumns = static_cast<int>(static_cast<float>(w) / static_cast<float>(nCell) + 0.5f);
    const int nRows = static_cast<int>(static_cast<float>(h) / static_cast<float>(nCell) + 0.5f);
    for (int j = 0; j < nRows; ++j)
        for (int i = 0; i < nColumns; ++i)
        {
            if ((i + j) % 2 == 0)
                continue;
            const float x = static_cast<float>(i * nCell), y = static_cast<float>(j * nCell);
            glVertex2f(x, y);
            glVertex2f(x + nCell, y);
            glVertex2f(x + nCell, y + nCell);
            glVertex2f(x, y + nCell);
        }
    glEnd();
}

void SquareViewport(int w, int h)
{
    const int s = std::min(w, h);
    glViewport((w - s) / 2, (h - s) / 2, s, s);
}

using PfnGenPrograms = void (*)(GLsizei, GLuint*);
using PfnBindProgram = void (*)(GLenum, GLuint);
using PfnProgramString = void (*)(GLenum, GLenum, GLsizei, const void*);
using PfnDeletePrograms = void (*)(GLsizei, const GLuint*);
using PfnUseProgram = void (*)(GLuint);
using PfnVertexAttrib3f = void (*)(GLuint, GLfloat, GLfloat, GLfloat);
using PfnVertexAttrib4f = void (*)(GLuint, GLfloat, GLfloat, GLfloat, GLfloat);

template <typename T> T Entry(const char* pName)
{
    QOpenGLContext* pContext = QOpenGLContext::currentContext();
    return pContext != nullptr ? reinterpret_cast<T>(pContext->getProcAddress(pName)) : nullptr;
}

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
    setFormat(format);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_view.SetIdentity();
}

COpenGLPreview::~COpenGLPreview()
{
    if (m_nSlot != 0 && (m_nKind == KindMesh || m_nKind == KindDisplacement || m_nKind == KindMask) &&
        context() != nullptr)
    {
        makeCurrent();
        const GLuint nName = static_cast<GLuint>(m_nSlot);
        if (m_nKind == KindMesh)
            glDeleteLists(nName, 1);
        else
            glDeleteTextures(1, &nName);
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

void COpenGLPreview::ShowColorSet(SColorSetAsset* pColorSet)
{
    m_nKind = KindColorSet;
    m_pRecord = pColorSet;
    ResetOrbit();
    updateGeometry();
    update();
}

void COpenGLPreview::SetMaterialLayer(SMaterialAsset* pMaterial, int nLayer, int nChannels)
{
    m_nKind = KindTextureLayer;
    m_pRecord = pMaterial;
    m_nSlot = std::clamp(nLayer, 0, 4);
    m_nChannels = nChannels;
    ResetView();
    updateGeometry();
    update();
}

void COpenGLPreview::SetMesh(SMeshAsset* pMesh)
{
    m_nKind = KindMesh;
    m_pRecord = pMesh;
    ResetOrbit();
    m_bRebuild = true;
    updateGeometry();
    update();
}

void COpenGLPreview::ShowDisplacement(SRoughnessAsset* pDisplacement)
{
    m_nKind = KindDisplacement;
    m_pRecord = pDisplacement;
    m_bRebuild = true;
    ResetView();
    updateGeometry();
    update();
}

void COpenGLPreview::ShowMask(SMaskAsset* pMask)
{
    m_nKind = KindMask;
    m_pRecord = pMask;
    m_bRebuild = true;
    ResetView();
    updateGeometry();
    update();
}

void COpenGLPreview::SetLod(int nLevel)
{
    m_nLevel = nLevel;
    m_bRebuild = true;
    RedrawNow();
}

void COpenGLPreview::Invalidate()
{
    m_bRebuild = true;
    RedrawNow();
}

bool COpenGLPreview::GetImageSize(int& nWidth, int& nHeight) const
{
    if (m_pRecord == nullptr)
        return false;
    if (m_nKind == KindTextureLayer)
    {
        const SMaterialAsset& m = *static_cast<const SMaterialAsset*>(m_pRecord);
        if (!CAssets::IsTextureLayerLoaded(m, m_nSlot))
            return false;
        nWidth = CAssets::GetTextureLayerWidth(m, m_nSlot);
        nHeight = CAssets::GetTextureLayerHeight(m, m_nSlot);
        return true;
    }
    if (m_nKind == KindDisplacement)
    {
        const SRoughnessAsset& d = *static_cast<const SRoughnessAsset*>(m_pRecord);
        nWidth = d.Width;
        nHeight = d.Height;
        return !d.Pixels.empty();
    }
    if (m_nKind == KindMask)
    {
        const SMaskAsset& m = *static_cast<const SMaskAsset*>(m_pRecord);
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
    m_bRefit = true;
}

int COpenGLPreview::heightForWidth(int nWidth) const
{
    if (isHidden())
        return nWidth;
    float fRatio = 1.0f;
    int tw = 0, th = 0;
    bool bHasSize = false;
    if (m_nKind == KindDisplacement && m_pRecord != nullptr)
    {
        const SRoughnessAsset& d = *static_cast<const SRoughnessAsset*>(m_pRecord);
        tw = d.Width;
        th = d.Height;
        bHasSize = true;
    }
    else if (m_nKind == KindMask && m_pRecord != nullptr)
        bHasSize = static_cast<const SMaskAsset*>(m_pRecord)->Type == 2 && GetImageSize(tw, th);
    else if (m_nKind == KindTextureLayer)
        bHasSize = GetImageSize(tw, th);
    if (bHasSize && tw > 0)
        fRatio = static_cast<float>(th) / static_cast<float>(tw);
    return PreviewHeightForWidth(nWidth, fRatio);
}

void COpenGLPreview::initializeGL()
{
    if (!m_alignment.IsLoaded())
        ZelLoadTexture(m_alignment, AppDataPath("Asset Bars/mesh_visual_aids.tga").toUtf8().constData(), false);
}

void COpenGLPreview::resizeGL(int nWidth, int nHeight)
{
    m_nWidth = nWidth;
    m_nHeight = nHeight;
}

void COpenGLPreview::paintGL()
{
    // The widget's frame buffer is in device pixels.
    const int w = static_cast<int>(width() * devicePixelRatioF());
    const int h = static_cast<int>(height() * devicePixelRatioF());
    m_nWidth = w;
    m_nHeight = h;
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_VIEWPORT_BIT);
    const GLenum aeOff[] = {GL_LIGHTING,   GL_CULL_FACE,      GL_DEPTH_TEST,         GL_NORMALIZE,          GL_TEXTURE_2D,
                            GL_ALPHA_TEST, GL_COLOR_MATERIAL, GL_VERTEX_PROGRAM_ARB, GL_FRAGMENT_PROGRAM_ARB};
    for (GLenum e : aeOff)
        glDisable(e);
    glGetError(); // the program targets are unknown without the extension
    if (auto pUse = Entry<PfnUseProgram>("glUseProgram"))
        pUse(0);

    const bool bLight = (m_nKind == KindTextureLayer || m_nKind == KindDisplacement) && m_pRecord != nullptr;
    const float fClear = bLight ? 0.92f : 0.45f;
    glClearColor(fClear, fClear, fClear, 1.0f);
    glViewport(0, 0, w, h);
    PixelProjection(w, h);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Checker(w, h, 7, bLight ? 0.82f : 0.55f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    switch (m_nKind)
    {
    case KindColorSet: DrawColorSet(); break;
    case KindTextureLayer: DrawTextureLayer(); break;
    case KindMesh: DrawMesh(); break;
    case KindDisplacement:
        if (m_pRecord != nullptr)
        {
            const SRoughnessAsset& d = *static_cast<const SRoughnessAsset*>(m_pRecord);
            DrawGreyImage(d.Pixels, d.Width, d.Height, d.FileName);
        }
        break;
    case KindMask:
        if (m_pRecord != nullptr)
        {
            const SMaskAsset& m = *static_cast<const SMaskAsset*>(m_pRecord);
            DrawGreyImage(m.Pixels, m.Width, m.Height, m.FileName);
        }
        break;
    default: break;
    }
    glPopAttrib();

    const SMeshAsset* pMesh = m_nKind == KindMesh ? static_cast<const SMeshAsset*>(m_pRecord) : nullptr;
    if (pMesh != nullptr && !pMesh->HasUnwrappedUVs && m_nSlot != 0)
    {
        QPainter painter(this);
        QFont font = painter.font();
        font.setPixelSize(15);
        painter.setFont(font);
        painter.setPen(QColor(255, 153, 51));
        painter.drawText(QPoint(5, height() - 7), "Overlapping UVs present, will not work with Tolvast");
    }
}

void COpenGLPreview::DrawMissingImage()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(0.4f, 0.6f, 1.0f);
    glColor3f(0.8f, 0.2f, 0.2f);
    static const float c_afGlyph[7][6] = {
        {-1, 1, -0.3f, 1, -0.3f, 0},    {-1, -1, -0.3f, -1, -0.3f, 0}, {1, 1, 0.3f, 1, 0.3f, 0},
        {1, -1, 0.3f, -1, 0.3f, 0},     {0.3f, 1, 0.3f, -1, -0.3f, 0}, {-0.3f, 1, -0.3f, 0, 0, 0.5f},
        {-0.3f, -1, -0.3f, 0, 0, -0.5f}};
    glBegin(GL_TRIANGLES);
    for (const auto& t : c_afGlyph)
        for (int k = 0; k < 3; ++k)
            glVertex2f(t[2 * k], t[2 * k + 1]);
    glEnd();
    glLoadIdentity();
}

void COpenGLPreview::DrawDimOverlay()
{
    PixelProjection(m_nWidth, m_nHeight);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 0.5f);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1); glVertex2f(m_nWidth, -1); glVertex2f(m_nWidth, m_nHeight); glVertex2f(-1, m_nHeight);
    glEnd();
    // White everywhere, then black over the odd cells: both at half opacity.
    Checker(m_nWidth, m_nHeight, 2, 0.0f, 0.5f);
    glDisable(GL_BLEND);
}

void COpenGLPreview::BindGreenInversion()
{
    const auto pGen = Entry<PfnGenPrograms>("glGenProgramsARB");
    const auto pBind = Entry<PfnBindProgram>("glBindProgramARB");
    const auto pString = Entry<PfnProgramString>("glProgramStringARB");
    const auto pDelete = Entry<PfnDeletePrograms>("glDeleteProgramsARB");
    if (pGen == nullptr || pBind == nullptr || pString == nullptr || pDelete == nullptr)
        return;
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    if (s_nGreenProgram == 0)
    {
        GLuint nName = 0;
        pGen(1, &nName);
        pBind(GL_FRAGMENT_PROGRAM_ARB, nName);
        pString(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, GLsizei(sizeof(c_acGreenInversion) - 1),
                c_acGreenInversion);
        const char* pError = reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
        if (pError != nullptr && pError[0] != '\0')
        {
            std::fprintf(stderr, "Green inversion program refused: %s\n", pError);
            pDelete(1, &nName);
            s_nGreenProgram = -1;
        }
        else
            s_nGreenProgram = static_cast<int>(nName);
    }
    if (s_nGreenProgram > 0)
        pBind(GL_FRAGMENT_PROGRAM_ARB, static_cast<GLuint>(s_nGreenProgram));
    else
        glDisable(GL_FRAGMENT_PROGRAM_ARB); // refused: the layer shows uninverted
}

void COpenGLPreview::DrawTextureLayer()
{
    if (m_pRecord == nullptr)
        return;
    SMaterialAsset& material = *static_cast<SMaterialAsset*>(m_pRecord);
    // A layer whose file changed loads here, with this widget's context current.
    if (m_pAssets != nullptr && material.LayerReload[m_nSlot] && CAssets::HasTextureLayerFile(material, m_nSlot))
        m_pAssets->LoadTextureLayer(material, m_nSlot);
    int tw = 0, th = 0;
    if (!GetImageSize(tw, th))
    {
        if (CAssets::HasTextureLayerFile(material, m_nSlot))
            DrawMissingImage();
        return;
    }
    if (m_bRefit)
    {
        ResetView();
        m_view[0] = FillZoom(tw, th, m_nWidth, m_nHeight);
    }
    const SPreviewFit sFit = FitImageToView(tw, th, m_nWidth, m_nHeight);
    ClampPan(sFit, m_view[0], m_view[1], m_view[2]);
    const float z = m_view[0];
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-sFit.sx, sFit.sx, -sFit.sy, sFit.sy, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(z, z, 1);
    glTranslatef(sFit.sx * m_view[1], sFit.sy * m_view[2], 0);
    glColor4f(1, 1, 1, 1);
    if (m_nChannels == 0)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    else if (m_nChannels == 2)
    {
        DrawImageQuad();
        glColor4f(0, 0, 0, 1);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
    }
    glEnable(GL_TEXTURE_2D);
    CAssets::BindTextureLayer(material, m_nSlot);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (material.InvertGreenChannel && (m_nSlot == 1 || m_nSlot == 4))
        BindGreenInversion();
    DrawImageQuad();
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glGetError();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (m_bDimmed)
        DrawDimOverlay();
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void COpenGLPreview::DrawGreyImage(const std::vector<float>& vPixels, int nWidth, int nHeight,
                                   const std::string& strFile)
{
    const size_t nCount = static_cast<size_t>(std::max(nWidth, 0)) * static_cast<size_t>(std::max(nHeight, 0));
    if (vPixels.empty() || nCount == 0 || vPixels.size() < nCount)
    {
        if (!strFile.empty())
        {
            SquareViewport(m_nWidth, m_nHeight);
            DrawMissingImage();
        }
        return;
    }
    if (m_nSlot == 0 || m_bRebuild)
    {
        std::vector<uint8_t> vBytes(nCount);
        for (size_t i = 0; i < nCount; ++i)
            vBytes[i] = static_cast<uint8_t>(std::clamp(vPixels[i], 0.0f, 1.0f) * 255.0f);
        GLuint nName = static_cast<GLuint>(m_nSlot);
        if (nName == 0)
            glGenTextures(1, &nName);
        m_nSlot = static_cast<int>(nName);
        glBindTexture(GL_TEXTURE_2D, nName);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_LUMINANCE, nWidth, nHeight, GL_LUMINANCE, GL_UNSIGNED_BYTE, vBytes.data());
        glPopClientAttrib();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        m_bRebuild = false;
    }
    const SPreviewFit sFit = FitImageToView(nWidth, nHeight, m_nWidth, m_nHeight);
    ClampPan(sFit, m_view[0], m_view[1], m_view[2]);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-sFit.sx, sFit.sx, -sFit.sy, sFit.sy, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(sFit.sx * m_view[1], sFit.sy * m_view[2], 0);
    glScalef(m_view[0], m_view[0], 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_nSlot));
    glColor3f(1, 1, 1);
    DrawImageQuad();
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void COpenGLPreview::DrawMeshGeometry(bool bQuads, bool bPositionsOnly)
{
    const SMeshLod& lod = static_cast<const SMeshAsset*>(m_pRecord)->Lods[m_nLevel];
    const std::vector<uint32_t>& vIndices = bQuads ? lod.QuadIndices : lod.Indices;
    const size_t nCorners = bQuads ? 4 : 3;
    // Whole faces only.
    const size_t nEnd = vIndices.size() - vIndices.size() % nCorners;
    glBegin(bQuads ? GL_QUADS : GL_TRIANGLES);
    for (size_t i = 0; i < nEnd; ++i)
    {
        const SMeshVertex& v = lod.Vertices[vIndices[i]];
        if (!bPositionsOnly)
            glNormal3f(v.Normal.x, v.Normal.y, v.Normal.z);
        glVertex3f(v.Position.x, v.Position.y, v.Position.z);
    }
    glEnd();
}

void COpenGLPreview::DrawMesh()
{
    const SMeshAsset* pMesh = static_cast<const SMeshAsset*>(m_pRecord);
    if (m_bRebuild)
    {
        if (m_nSlot != 0)
            glDeleteLists(static_cast<GLuint>(m_nSlot), 1);
        m_nSlot = 0;
        const SMeshFraming sFraming = FrameMeshLevel(pMesh, m_nLevel, m_bShowQuads);
        if (sFraming.bValid)
        {
            m_nSlot = static_cast<int>(glGenLists(1));
            glNewList(static_cast<GLuint>(m_nSlot), GL_COMPILE);
            glDisable(GL_TEXTURE_2D);
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_LIGHT0);
            glEnable(GL_NORMALIZE);
            glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
            const float afDiffuse[4] = {1, 1, 1, 1}, afAmbient[4] = {0.25f, 0.25f, 0.25f, 1}, afNone[4] = {0, 0, 0, 0};
            const float afBlack[4] = {0, 0, 0, 1};
            glLightfv(GL_LIGHT0, GL_DIFFUSE, afDiffuse);
            glLightfv(GL_LIGHT0, GL_AMBIENT, afAmbient);
            glLightfv(GL_LIGHT0, GL_SPECULAR, afNone);
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, afDiffuse);
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, afBlack);
            glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, afBlack);
            glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 30.0f);
            glScalef(sFraming.fScale, sFraming.fScale, sFraming.fScale);
            glTranslatef(-sFraming.sCenter.x, -sFraming.sCenter.y, -sFraming.sCenter.z);
            glColor3f(0.75f, 0.75f, 0.75f);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(0.5f, 1.0f);
            DrawMeshGeometry(m_bShowQuads, false);
            glDisable(GL_POLYGON_OFFSET_FILL);
            if (m_bScribed)
            {
                glDisable(GL_LIGHTING);
                glDepthFunc(GL_LEQUAL);
                glColor3f(0, 0, 0);
                glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
                glEnable(GL_LINE_SMOOTH);
                glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                DrawMeshGeometry(m_bShowQuads, true);
                glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
                glDisable(GL_BLEND);
                glDisable(GL_LINE_SMOOTH);
                glDepthFunc(GL_LESS);
            }
            glEndList();
            const ZelVector3 m = sFraming.sOriginMarker;
            m_afOriginMarker[0] = m.x;
            m_afOriginMarker[1] = m.y;
            m_afOriginMarker[2] = m.z;
        }
        m_bRebuild = false;
    }
    SquareViewport(m_nWidth, m_nHeight);
    glDisable(GL_TEXTURE_2D);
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
                DrawMissingImage();
            return;
        }
        if (!bLevelValid || pMesh->Lods[m_nLevel].Vertices.empty())
            return;
    }
    if (m_bShowUniqueUVs)
        DrawUnwrappedUVs();
    else
    {
        glViewport(0, 0, m_nWidth, m_nHeight);
        const float fAspect = m_nHeight != 0 ? static_cast<float>(m_nWidth) / static_cast<float>(m_nHeight) : 1.0f;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(20.0, fAspect, 0.01, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const float d = MeshCameraDistance(m_nWidth, m_nHeight);
        gluLookAt(-d * m_view.At(1, 0), -d * m_view.At(1, 1), -d * m_view.At(1, 2), 0, 0, 0, m_view.At(2, 0),
                  m_view.At(2, 1), m_view.At(2, 2));
        if (m_bLit)
            glEnable(GL_LIGHTING);
        if (m_bCullBackfaces)
            glEnable(GL_CULL_FACE);
        glEnable(GL_MULTISAMPLE);
        if (m_nSlot != 0)
            glCallList(static_cast<GLuint>(m_nSlot));
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        const float* o = m_afOriginMarker;
        glBegin(GL_LINES);
        glColor3f(1, 0, 0); glVertex3fv(o); glVertex3f(o[0] + 0.25f, o[1], o[2]);
        glColor3f(0, 1, 0); glVertex3fv(o); glVertex3f(o[0], o[1] + 0.25f, o[2]);
        glColor3f(0, 0, 1); glVertex3fv(o); glVertex3f(o[0], o[1], o[2] + 0.25f);
        glEnd();
        if (s_bShowAlignmentHelp && ZelBindTexture(m_alignment))
        {
            glEnable(GL_TEXTURE_2D);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glColor3f(0, 0, 0);
            glBegin(GL_QUADS);
            glTexCoord2f(0, 0); glVertex3f(o[0] - 0.25f, o[1] - 1, o[2]);
            glTexCoord2f(1, 0); glVertex3f(o[0] + 0.25f, o[1] - 1, o[2]);
            glTexCoord2f(1, 1); glVertex3f(o[0] + 0.25f, o[1] + 1, o[2]);
            glTexCoord2f(0, 1); glVertex3f(o[0] - 0.25f, o[1] + 1, o[2]);
            glEnd();
            glDisable(GL_BLEND);
            glDisable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
    }
    if (pMesh != nullptr && !pMesh->HasUnwrappedUVs)
        DrawOverlapWarning();
}

void COpenGLPreview::DrawUnwrappedUVs()
{
    glViewport(0, 0, m_nWidth, m_nHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const SMeshAsset* pMesh = static_cast<const SMeshAsset*>(m_pRecord);
    if (pMesh == nullptr || m_nLevel < 0 || m_nLevel >= SMeshAsset::kLodCount)
        return;
    const SMeshLod& lod = pMesh->Lods[m_nLevel];
    if (!IndicesDrawable(lod.Indices, lod.Vertices.size()))
        return;
    float afMin[2] = {1e30f, 1e30f}, afMax[2] = {-1e30f, -1e30f};
    for (uint32_t n : lod.Indices)
        for (int k = 0; k < 2; ++k)
        {
            afMin[k] = std::min(afMin[k], lod.Vertices[n].LightmapTexCoords[k]);
            afMax[k] = std::max(afMax[k], lod.Vertices[n].LightmapTexCoords[k]);
        }
    const float e = std::max(afMax[0] - afMin[0], afMax[1] - afMin[1]);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(afMin[0], afMin[0] + e, afMin[1], afMin[1] + e);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const size_t nEnd = lod.Indices.size() - lod.Indices.size() % 3;
    glBegin(GL_TRIANGLES);
    for (size_t i = 0; i < nEnd; ++i)
        glVertex2fv(lod.Vertices[lod.Indices[i]].LightmapTexCoords);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void COpenGLPreview::DrawOverlapWarning()
{
    // The bar; paintGL writes the text over it with Qt's painter.
    glViewport(0, 0, m_nWidth, m_nHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, m_nWidth, 0, m_nHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, 0.5f);
    glRectf(0, 0, static_cast<float>(m_nWidth), 25);
    glDisable(GL_BLEND);
}

void COpenGLPreview::DrawRuntimeModelLogo()
{
    if (!m_logo.IsLoaded())
        ZelLoadTexture(m_logo, AppDataPath("VRT.png").toUtf8().constData(), false);
    if (!ZelBindTexture(m_logo))
        return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3f(1, 1, 1);
    glScalef(0.55f, 0.55f, 1);
    DrawImageQuad();
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void COpenGLPreview::DrawColorSet()
{
    SquareViewport(m_nWidth, m_nHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 0.001, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const ZelVector3 vEye(-2.5f * m_view.At(1, 0), -2.5f * m_view.At(1, 1), -2.5f * m_view.At(1, 2));
    gluLookAt(vEye.x, vEye.y, vEye.z, 0, 0, 0, m_view.At(2, 0), m_view.At(2, 1), m_view.At(2, 2));
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The sphere is shaded by the tree model's preview programs.
    if (m_pRecord == nullptr || m_pModel == nullptr)
        return;
    const auto pAttrib3 = Entry<PfnVertexAttrib3f>("glVertexAttrib3f");
    const auto pAttrib4 = Entry<PfnVertexAttrib4f>("glVertexAttrib4f");
    if (pAttrib3 == nullptr || pAttrib4 == nullptr)
        return;
    SMeshAsset& sphere = ColorSetSphere();
    SMeshLod& lod = sphere.Lods[0];
    if (lod.Vertices.empty())
    {
        // Taken as the file has it: no load-time corrections.
        lod.FileName = AppDataPath("Asset Bars/sphere.obj").toStdString();
        sphere.FixWinding = false;
        sphere.FlipNormals = false;
        sphere.Embedded = false;
        sphere.Flip = 0;
        sphere.Orient = SMeshAsset().Orient;
        m_pModel->GetAssets().LoadMeshLod(sphere, -1);
    }
    m_pModel->GetBatches().DrawGeometryPreview(*static_cast<SColorSetAsset*>(m_pRecord), vEye);
    const std::size_t nVertices = lod.Vertices.size();
    const float s = lod.OrigScale;
    const std::vector<uint32_t>& vIndices = lod.Indices;
    glBegin(GL_TRIANGLES);
    for (std::size_t t = 0; t + 3 <= vIndices.size(); t += 3)
    {
        if (vIndices[t] >= nVertices || vIndices[t + 1] >= nVertices || vIndices[t + 2] >= nVertices)
            continue;
        for (std::size_t c = t; c < t + 3; ++c)
        {
            const SMeshVertex& v = lod.Vertices[vIndices[c]];
            pAttrib4(3, 1.0f, 1.0f, 1.0f, 0.0f);
            pAttrib3(2, v.Normal.x, v.Normal.y, v.Normal.z);
            pAttrib3(8, 0.0f, 0.0f, 0.0f);
            pAttrib3(9, v.Tangent.x, v.Tangent.y, v.Tangent.z);
            pAttrib3(10, v.Binormal.x, v.Binormal.y, v.Binormal.z);
            // Location 0 last: it emits the vertex.
            pAttrib3(0, v.Position.x * s, v.Position.y * s, v.Position.z * s);
        }
    }
    glEnd();
    m_pModel->GetBatches().UnbindShaderIfUsed();
}

void COpenGLPreview::mousePressEvent(QMouseEvent* pEvent)
{
    m_lastMouse = pEvent->pos();
    if (pEvent->button() != Qt::RightButton)
        return;
    if (m_nKind == KindTextureLayer)
    {
        QMenu menu(this);
        const char* apNames[3] = {"Show RGBA", "Show RGB", "Show Alpha"};
        for (int i = 0; i < 3; ++i)
            menu.addAction(apNames[i])->setData(i);
        if (QAction* pChosen = menu.exec(pEvent->globalPosition().toPoint()))
            m_nChannels = pChosen->data().toInt();
        RedrawNow();
    }
    else if (m_nKind == KindMesh)
    {
        QMenu menu(this);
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
            m_view.RotateX(static_cast<float>(d.y()) * -0.5f);
            m_view.RotateZ(static_cast<float>(d.x()) * -0.5f);
            m_view.Orthonormalize();
        }
    }
    else if ((buttons & Qt::LeftButton) && (buttons & Qt::MiddleButton))
    {
        setCursor(Qt::SizeVerCursor);
        const float fStep = 0.01f * static_cast<float>(d.y());
        m_view[0] = std::max(m_view[0] + (bZoomReverse ? -fStep : fStep), 1.0f);
    }
    else if (buttons & (Qt::LeftButton | Qt::MiddleButton))
    {
        setCursor(Qt::SizeAllCursor);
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
            if (m_view[0] == 1.0f && m_view[1] == 0.0f && m_view[2] == 0.0f)
                m_view[0] = FillZoom(tw, th, width(), height());
            else
                ResetView();
        }
    }
    RedrawNow();
}

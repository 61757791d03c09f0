/*
 * Draws the asset previews with fixed-function OpenGL: texture layers, grey images, meshes, UV
 * layouts and the colour set view. A paint starts with BeginPaint, which saves state and lays down
 * the checker, and ends with EndPaint, which restores what was saved. Meshes are compiled into a
 * display list by BuildMeshList and replayed by DrawMeshView. The calls need a current context,
 * and the only state kept here between paints is the green-inversion program.
 */
#include "assetpanes/gl/AssetPreviewGl.h"

#include "ZelTexture.h"
#include "assetpanes/MeshFraming.h"
#include "assetpanes/PreviewFit.h"
#include "assetpanes/gl/ImageQuad.h"
#include "assets/CAssets.h"
#include "assets/MaterialTextureLayers.h"
#include "assets/SMaterialAsset.h"
#include "assets/SMeshAsset.h"
#include "gl/ZelGlTexture.h"

#include <QOpenGLContext>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace
{

// The green-inversion program shared by every preview: 0 not made yet,
// -1 refused by the driver (never tried again).
int s_nGreenProgram = 0;
// Samples the texture, replaces green by 1 - green and writes the result with alpha untouched; the
// vertex colour plays no part.
const char c_acGreenInversion[] = "!!ARBfp1.0\nTEMP tex0;\nTEX tex0, fragment.texcoord[0], texture[0], 2D;\n"
                                  "SUB tex0.g, 1.0, tex0.g;\nMOV result.color, tex0;\nEND\n";
// The text is handed over by length without its closing zero, so an edit to the program has to
// change this number too.
static_assert(sizeof(c_acGreenInversion) - 1 == 123, "program text");

// One unit is one pixel, and the box starts at -1, so coordinate 0 lies one pixel in from the left
// and bottom edges.
void PixelProjection(int w, int h)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, w - 1.0, -1.0, h - 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Only the odd cells are drawn; the even ones keep what is already there. Expects the projection
// of PixelProjection.
void Checker(int w, int h, int nCell, float fOdd, float fAlpha)
{
    glColor4f(fOdd, fOdd, fOdd, fAlpha);
    glBegin(GL_QUADS);
    // Rounded to whole cells: 100 pixels in cells of 7 give 14 columns, and the last 2 pixels stay
    // plain.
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

// Leaves the modelview matrix current, which the glScalef calls after it rely on.
void ResetMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

using PfnGenPrograms = void (*)(GLsizei, GLuint*);
using PfnBindProgram = void (*)(GLenum, GLuint);
using PfnProgramString = void (*)(GLenum, GLenum, GLsizei, const void*);
using PfnDeletePrograms = void (*)(GLsizei, const GLuint*);
using PfnUseProgram = void (*)(GLuint);
using PfnVertexAttrib3f = void (*)(GLuint, GLfloat, GLfloat, GLfloat);
using PfnVertexAttrib4f = void (*)(GLuint, GLfloat, GLfloat, GLfloat, GLfloat);

// Null without a current context or when the driver does not know the name, so the result is
// tested before each use.
template <typename T> T Entry(const char* pName)
{
    QOpenGLContext* pContext = QOpenGLContext::currentContext();
    return pContext != nullptr ? reinterpret_cast<T>(pContext->getProcAddress(pName)) : nullptr;
}

void DrawDimOverlay(int w, int h)
{
    // This replaces the matrices of the caller, so the overlay has to come after the image quad.
    PixelProjection(w, h);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 0.5f);
    glBegin(GL_QUADS);
    // The corner is at -1 because that is where the pixel projection begins.
    glVertex2f(-1, -1); glVertex2f(w, -1); glVertex2f(w, h); glVertex2f(-1, h);
    glEnd();
    // White everywhere, then black over the odd cells: both at half opacity.
    Checker(w, h, 2, 0.0f, 0.5f);
    glDisable(GL_BLEND);
}

// The program is made on the first call that needs it and then reused by name, so the previews'
// contexts have to share their objects. BeginPaint has turned the program target off, so returning
// early here leaves the layer drawn without inversion.
void BindGreenInversion()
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
        // The driver reports a bad program text through this string; null or empty counts as
        // accepted.
        const char* pError = reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
        if (pError != nullptr && pError[0] != '\0')
        {
            std::fprintf(stderr, "Green inversion program refused: %s\n", pError);
            // The refused program's name is released, and -1 keeps later paints from compiling and
            // logging again.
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

// Indices are not checked here, so the list must have passed IndicesDrawable, whose result
// FrameMeshLevel hands on as bValid. Positions alone are enough for the unlit wireframe.
void DrawMeshGeometry(const SMeshLod& lod, bool bQuads, bool bPositionsOnly)
{
    const std::vector<uint32_t>& vIndices = bQuads ? lod.QuadIndices : lod.Indices;
    const size_t nCorners = bQuads ? 4 : 3;
    // Whole faces only.
    const size_t nEnd = vIndices.size() - vIndices.size() % nCorners;
    glBegin(bQuads ? GL_QUADS : GL_TRIANGLES);
    for (size_t i = 0; i < nEnd; ++i)
    {
        const SMeshVertex& v = lod.Vertices[vIndices[i]];
        // The normal is set before the position, because glVertex emits the corner with the
        // current normal.
        if (!bPositionsOnly)
            glNormal3f(v.Normal.x, v.Normal.y, v.Normal.z);
        glVertex3f(v.Position.x, v.Position.y, v.Position.z);
    }
    glEnd();
}

} // namespace

namespace AssetPreviewGl
{

// Each call needs one EndPaint, or the attribute stack grows with every paint.
void BeginPaint(int w, int h, bool bLight)
{
    // Enables, lighting, polygon mode and viewport come back with EndPaint. Matrices, blend
    // function and depth function are not in these groups and stay as the painting leaves them.
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_VIEWPORT_BIT);
    const GLenum aeOff[] = {GL_LIGHTING,   GL_CULL_FACE,      GL_DEPTH_TEST,         GL_NORMALIZE,          GL_TEXTURE_2D,
                            GL_ALPHA_TEST, GL_COLOR_MATERIAL, GL_VERTEX_PROGRAM_ARB, GL_FRAGMENT_PROGRAM_ARB};
    for (GLenum e : aeOff)
        glDisable(e);
    glGetError(); // the program targets are unknown without the extension
    // A bound GLSL program would take the place of the fixed-function drawing and the
    // green-inversion program.
    if (auto pUse = Entry<PfnUseProgram>("glUseProgram"))
        pUse(0);

    const float fClear = bLight ? 0.92f : 0.45f;
    glClearColor(fClear, fClear, fClear, 1.0f);
    glViewport(0, 0, w, h);
    PixelProjection(w, h);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Cells of 7 pixels: on the light background the odd ones are darker (0.82 on 0.92), on the
    // dark one lighter (0.55 on 0.45).
    Checker(w, h, 7, bLight ? 0.82f : 0.55f, 1.0f);
    // With both matrices at identity, what follows draws in [-1, 1] over the whole viewport.
    ResetMatrices();
}

void EndPaint() { glPopAttrib(); }

void SquareViewport(int w, int h)
{
    // A 300 x 200 view gets a 200 x 200 square starting at (50, 0).
    const int s = std::min(w, h);
    glViewport((w - s) / 2, (h - s) / 2, s, s);
}

void DrawMissingImage()
{
    ResetMatrices();
    glScalef(0.4f, 0.6f, 1.0f);
    glColor3f(0.8f, 0.2f, 0.2f);
    // Each row is one triangle, its three corners stored as x, y pairs.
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

// view[0] is the zoom and view[1] and view[2] the pan, in half-sizes of the fitted box. nChannels
// 0 blends the image over the checker by its alpha, 2 shows the alpha as grey, and other values
// set up no blending.
void DrawTextureLayer(const SMaterialAsset& material, int nLayer, const SPreviewFit& sFit, const ZelMatrix3& view,
                      int nChannels, bool bInvertGreen, bool bDimmed, int w, int h)
{
    const float z = view[0];
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-sFit.sx, sFit.sx, -sFit.sy, sFit.sy, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(z, z, 1);
    // Written after the scale, so it acts first and the zoom enlarges the pan: zoom 2 and pan 0.5
    // at sx 1 shift the image by 1. ClampPan's limits are built on this order.
    glTranslatef(sFit.sx * view[1], sFit.sy * view[2], 0);
    glColor4f(1, 1, 1, 1);
    if (nChannels == 0)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    else if (nChannels == 2)
    {
        // A white quad goes down first. The black textured quad over it then keeps alpha times the
        // white, so alpha 0.25 shows as grey 0.25.
        DrawImageQuad();
        glColor4f(0, 0, 0, 1);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
    }
    glEnable(GL_TEXTURE_2D);
    MaterialTextureLayers::BindTextureLayer(material, nLayer);
    // Clamping keeps the opposite edge from bleeding in at the border. The setting belongs to the
    // bound texture, so it has to follow the bind.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (bInvertGreen)
        BindGreenInversion();
    DrawImageQuad();
    // Turned off whether or not the program was bound; the error this raises without the extension
    // is cleared by the next line.
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glGetError();
    // Repeat is put back while the layer is still bound, since other users of the same texture
    // would otherwise find it clamped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (bDimmed)
        DrawDimOverlay(w, h);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Passing 0 makes a new texture, any other name is refilled. The caller keeps the returned name
// for DrawGreyImage and DeleteTexture; the texture is still bound on return.
unsigned UploadGreyImage(unsigned nName, const std::vector<float>& vPixels, int nWidth, int nHeight)
{
    const size_t nCount = static_cast<size_t>(std::max(nWidth, 0)) * static_cast<size_t>(std::max(nHeight, 0));
    // Starts at zero, so pixels missing from a short vPixels come out black; surplus ones are
    // ignored.
    std::vector<uint8_t> vBytes(nCount);
    // Clamped before the cast, which then truncates: 0.5 becomes 127.
    for (size_t i = 0; i < nCount && i < vPixels.size(); ++i)
        vBytes[i] = static_cast<uint8_t>(std::clamp(vPixels[i], 0.0f, 1.0f) * 255.0f);
    GLuint nTexture = nName;
    if (nTexture == 0)
        glGenTextures(1, &nTexture);
    glBindTexture(GL_TEXTURE_2D, nTexture);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Rows are packed without padding. Under the default alignment of 4, a row 5 pixels wide would
    // be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_LUMINANCE, nWidth, nHeight, GL_LUMINANCE, GL_UNSIGNED_BYTE, vBytes.data());
    glPopClientAttrib();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return nTexture;
}

void DrawGreyImage(unsigned nName, const SPreviewFit& sFit, const ZelMatrix3& view)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-sFit.sx, sFit.sx, -sFit.sy, sFit.sy, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(sFit.sx * view[1], sFit.sy * view[2], 0);
    // Written after the translation, so it acts first and the zoom leaves the pan alone, unlike in
    // DrawTextureLayer: zoom 2 and pan 0.5 at sx 1 shift by 0.5.
    glScalef(view[0], view[0], 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, nName);
    glColor3f(1, 1, 1);
    DrawImageQuad();
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void DeleteTexture(unsigned nName)
{
    const GLuint nTexture = nName;
    if (nTexture != 0)
        glDeleteTextures(1, &nTexture);
}

// The list holds copies of the vertices and of the framing, so a change to either needs a new
// list. The caller owns the name and gives it back through DeleteList. Lighting is not switched on
// inside; DrawMeshView decides that before replaying.
unsigned BuildMeshList(const SMeshLod& lod, const SMeshFraming& sFraming, bool bQuads, bool bScribed)
{
    const GLuint nList = glGenLists(1);
    glNewList(nList, GL_COMPILE);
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
    // Acts before the scale above it, so the box centre is moved to the origin first and the mesh
    // shrinks or grows around it.
    glTranslatef(-sFraming.sCenter.x, -sFraming.sCenter.y, -sFraming.sCenter.z);
    glColor3f(0.75f, 0.75f, 0.75f);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the filled faces slightly back in depth, so the wireframe on the same surface is not
    // broken up by them.
    glPolygonOffset(0.5f, 1.0f);
    DrawMeshGeometry(lod, bQuads, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (bScribed)
    {
        glDisable(GL_LIGHTING);
        // Lets lines through at a depth equal to the stored one, which the usual GL_LESS would
        // reject.
        glDepthFunc(GL_LEQUAL);
        glColor3f(0, 0, 0);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawMeshGeometry(lod, bQuads, true);
        // State set in a list outlasts its replay, so fill mode, blending, smoothing and the depth
        // function are put back here.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDisable(GL_BLEND);
        glDisable(GL_LINE_SMOOTH);
        glDepthFunc(GL_LESS);
    }
    glEndList();
    return nList;
}

void DeleteList(unsigned nName)
{
    if (nName != 0)
        glDeleteLists(nName, 1);
}

void BeginMeshView(int w, int h)
{
    SquareViewport(w, h);
    glDisable(GL_TEXTURE_2D);
}

// Rows 1 and 2 of the view matrix serve as the viewing direction and the up vector, and the camera
// always looks at the origin. A list name of 0 draws the axes without a mesh, and pAlignment may
// be null.
void DrawMeshView(unsigned nList, const ZelMatrix3& view, int w, int h, bool bLit, bool bCullBackfaces,
                  const float afOrigin[3], const ZelTexture* pAlignment)
{
    glViewport(0, 0, w, h);
    const float fAspect = h != 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(20.0, fAspect, 0.01, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // At distance 7 the 20-degree field reaches 7 * tan(10) = 1.23 to each side of the origin,
    // while a framed mesh reaches 0.83 along its largest extent.
    const float d = MeshCameraDistance(w, h);
    gluLookAt(-d * view.At(1, 0), -d * view.At(1, 1), -d * view.At(1, 2), 0, 0, 0, view.At(2, 0), view.At(2, 1),
              view.At(2, 2));
    // Has to come before the list is called, because the list sets up the light but does not
    // enable lighting.
    if (bLit)
        glEnable(GL_LIGHTING);
    if (bCullBackfaces)
        glEnable(GL_CULL_FACE);
    glEnable(GL_MULTISAMPLE);
    if (nList != 0)
        glCallList(nList);
    glDisable(GL_LIGHTING);
    // The list turned depth testing on; without it the axes and the alignment card show through
    // the mesh.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const float* o = afOrigin;
    glBegin(GL_LINES);
    glColor3f(1, 0, 0); glVertex3fv(o); glVertex3f(o[0] + 0.25f, o[1], o[2]);
    glColor3f(0, 1, 0); glVertex3fv(o); glVertex3f(o[0], o[1] + 0.25f, o[2]);
    glColor3f(0, 0, 1); glVertex3fv(o); glVertex3f(o[0], o[1], o[2] + 0.25f);
    glEnd();
    if (pAlignment != nullptr && ZelBindTexture(*pAlignment))
    {
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Black times the texture stays black, so only the texture's alpha shapes the card.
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

// Clears the view itself, so a missing level or one with bad indices leaves plain black.
void DrawUnwrappedUVs(const SMeshLod* pLod, int w, int h)
{
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (pLod == nullptr || !IndicesDrawable(pLod->Indices, pLod->Vertices.size()))
        return;
    const SMeshLod& lod = *pLod;
    float afMin[2] = {1e30f, 1e30f}, afMax[2] = {-1e30f, -1e30f};
    // Runs over the indices, so a vertex that no triangle uses does not widen the box.
    for (uint32_t n : lod.Indices)
        for (int k = 0; k < 2; ++k)
        {
            afMin[k] = std::min(afMin[k], lod.Vertices[n].LightmapTexCoords[k]);
            afMax[k] = std::max(afMax[k], lod.Vertices[n].LightmapTexCoords[k]);
        }
    // The longer side serves both axes, which keeps the layout's proportions in a square view: 0.5
    // by 0.25 is shown in a 0.5 by 0.5 box from its lower corner.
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
    // Drops a trailing incomplete triangle: 8 indices draw 6.
    const size_t nEnd = lod.Indices.size() - lod.Indices.size() % 3;
    glBegin(GL_TRIANGLES);
    for (size_t i = 0; i < nEnd; ++i)
        glVertex2fv(lod.Vertices[lod.Indices[i]].LightmapTexCoords);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void DrawOverlapBar(int w, int h)
{
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, so the bar below is 25 pixels high, along the bottom edge.
    gluOrtho2D(0, w, 0, h);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, 0.5f);
    glRectf(0, 0, static_cast<float>(w), 25);
    glDisable(GL_BLEND);
}

void DrawLogo(const ZelTexture& logo)
{
    // Tested before any state is changed, so a logo that cannot be bound leaves the paint as it
    // was.
    if (!ZelBindTexture(logo))
        return;
    ResetMatrices();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3f(1, 1, 1);
    // The quad spans [-1, 1], so the logo takes 55 percent of the viewport in each direction.
    glScalef(0.55f, 0.55f, 1);
    DrawImageQuad();
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Sets up the camera and returns the eye position. Culling and blending stay on for the drawing
// that follows, until EndPaint restores the saved enables.
ZelVector3 BeginColorSetView(const ZelMatrix3& view, int w, int h)
{
    SquareViewport(w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The aspect of 1 fits the square viewport. From a distance of 2.5 the 45-degree field reaches
    // 2.5 * tan(22.5) = 1.04 to each side of the origin.
    gluPerspective(45.0, 1.0, 0.001, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const ZelVector3 vEye(-2.5f * view.At(1, 0), -2.5f * view.At(1, 1), -2.5f * view.At(1, 2));
    gluLookAt(vEye.x, vEye.y, vEye.z, 0, 0, 0, view.At(2, 0), view.At(2, 1), view.At(2, 2));
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return vEye;
}

// Asks for the same two entry points DrawSphereAttributes needs, so a caller can tell beforehand
// whether that would draw anything.
bool HasVertexAttributes()
{
    return Entry<PfnVertexAttrib3f>("glVertexAttrib3f") != nullptr &&
           Entry<PfnVertexAttrib4f>("glVertexAttrib4f") != nullptr;
}

// Feeds the corners through numbered attributes, so the bound vertex program has to read the same
// locations. Nothing is drawn when an entry point is missing.
void DrawSphereAttributes(const SMeshLod& lod)
{
    const auto pAttrib3 = Entry<PfnVertexAttrib3f>("glVertexAttrib3f");
    const auto pAttrib4 = Entry<PfnVertexAttrib4f>("glVertexAttrib4f");
    if (pAttrib3 == nullptr || pAttrib4 == nullptr)
        return;
    const std::size_t nVertices = lod.Vertices.size();
    // Multiplying by OrigScale brings positions stored at unit size back to their original size.
    const float s = lod.OrigScale;
    const std::vector<uint32_t>& vIndices = lod.Indices;
    glBegin(GL_TRIANGLES);
    // Adding 3 on the left avoids an unsigned wrap for lists shorter than one triangle and drops
    // an incomplete last one.
    for (std::size_t t = 0; t + 3 <= vIndices.size(); t += 3)
    {
        // A triangle with a bad corner is skipped whole, because leaving out one corner would
        // shift the grouping of those after it.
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
}

} // namespace AssetPreviewGl

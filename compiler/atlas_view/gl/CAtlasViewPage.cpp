// The drawing of one page layer of the atlas view.

// GLEW goes before any other GL header.
#include <GL/glew.h>

#include "atlas_view/gl/CAtlasView.h"

#include "ZelProperty.h"
#include "atlas_view/AtlasCutoutVertex.h"
#include "atlas_view/AtlasLayers.h"
#include "atlas_view/SAtlasPageFrame.h"
#include "gl/ZelGlTexture.h"
#include "host/CCompilerHost.h"
#include "render/gl/FragmentPrograms.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTextures.h"
#include "settings/CSettingsTree.h"

#include <array>

namespace
{
using Item = CSettingsAtlasTexture;

// Maps page pixels onto the square from -1 to 1 that the page is drawn on. On a page 1024 wide, x
// 0 becomes -1, 512 becomes 0 and 1024 becomes 1. The page size is a divisor, so neither side may
// be zero.
ZelVector2 ToPage(const ZelVector2& pixels, const ZelVector2& page)
{
    return ZelVector2(2.0f * pixels.x / page.x - 1.0f, 2.0f * pixels.y / page.y - 1.0f);
}

// Appends four corners in ring order, because DrawEdges and DrawPoints read a flat list in which
// every four entries are one rectangle. The placed rectangle comes as fractions of the page, so
// 0.25 becomes -0.5 and 1 becomes 1.
void AppendPlacedCorners(const Item& item, bool bBillboardPage, std::vector<ZelVector2>& corners)
{
    const std::array<float, 4> rect = item.GetPlacedRect(bBillboardPage);
    const float fLeft = rect[0] * 2.0f - 1.0f;
    const float fTop = rect[1] * 2.0f - 1.0f;
    const float fRight = rect[2] * 2.0f - 1.0f;
    const float fBottom = rect[3] * 2.0f - 1.0f;
    corners.emplace_back(fLeft, fBottom);
    corners.emplace_back(fRight, fBottom);
    corners.emplace_back(fRight, fTop);
    corners.emplace_back(fLeft, fTop);
}

// Each rectangle's four edges as separate segments.
void DrawEdges(const std::vector<ZelVector2>& corners)
{
    glBegin(GL_LINES);
    // Written as i + 3 so that an empty list draws nothing and the unsigned size is never
    // subtracted from.
    for (size_t i = 0; i + 3 < corners.size(); i += 4)
    {
        for (size_t k = 0; k < 4; ++k)
        {
            glVertex2f(corners[i + k].x, corners[i + k].y);
            // The remainder closes the ring: after corner 3 comes corner 0 of the same rectangle,
            // not the first corner of the next one.
            const ZelVector2& next = corners[i + (k + 1) % 4];
            glVertex2f(next.x, next.y);
        }
    }
    glEnd();
}

void DrawPoints(const std::vector<ZelVector2>& corners)
{
    glBegin(GL_POINTS);
    for (const ZelVector2& corner : corners)
        glVertex2f(corner.x, corner.y);
    glEnd();
}

float Float(const Item& item, Item::EProperty eNumber)
{
    return static_cast<float>(item.GetPropertyByNumber(eNumber)->GetFloat());
}

// The entry point is null where the driver lacks the extension. Environment parameter 0 is shared
// by the context's fragment programs and keeps its value until it is set again, so each item has
// to set its own.
void SetDiffuseParameters(float fX, float fY, float fZ, float fW)
{
    if (glProgramEnvParameter4fARB != nullptr)
        glProgramEnvParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, 0, fX, fY, fZ, fW);
}

// The document-wide flag; off without a settings document.
bool DocumentInvertsGreen()
{
    const CSettingsTextures* pTextures = CCompilerHost::Current().GetTextureSettings();
    return pTextures != nullptr && pTextures->GetPropertyByNumber(CSettingsTextures::NORMAL_MAP_INVERT_GREEN)->GetBool();
}
} // namespace

// Leaves the fixed pipeline in charge when the current paint has no fragment programs; callers
// need no check of their own, and the item is then drawn without its colour adjustments.
void CAtlasView::UseDiffuseProgram(float fX, float fY, float fZ, float fW) const
{
    if (!m_bFragmentPrograms)
        return;
    UseFragmentProgram(5);
    SetDiffuseParameters(fX, fY, fZ, fW);
}

// Null trees and null images are skipped here, so f can take references. The template is defined
// in this source file, so callers elsewhere could not instantiate it.
template <typename F> void CAtlasView::ForEachBillboardImage(F f) const
{
    for (CSettingsTree* pTree : m_pAtlas->GetTrees())
    {
        if (pTree == nullptr)
            continue;
        for (CSettingsAtlasTexture* pImage : pTree->GetBillboardImages())
        {
            if (pImage != nullptr)
                f(*pTree, *pImage);
        }
        if (pTree->GetHorizontalBillboardImage() != nullptr)
            f(*pTree, *pTree->GetHorizontalBillboardImage());
    }
}

// Paints back to front: background, scale warnings, textures, billboards, outlines. The depth test
// is off, so the order of the calls alone decides what covers what. A merged layer runs both the
// texture and the billboard loop, since both kinds of item share its page. Needs the view's
// context to be current.
void CAtlasView::DrawPage(int nLayer, bool bMerged, int nWidth, int nHeight, bool bFull)
{
    if (m_pAtlas == nullptr)
        return;
    const ZelVector2 page = PageSizeOfLayer(nLayer);
    const SAtlasPageFrame frame = SAtlasPageFrame::Make(nWidth, nHeight, page, bFull);
    if (bFull)
    {
        // The limited pan is written back to the member, so a drag past the edge does not pile up
        // an offset that must be dragged back first. The limit depends on the zoom, so zooming out
        // also pulls the pan in.
        m_pan.x = SAtlasPageFrame::LimitPan(m_pan.x, m_fZoom, frame.ax);
        m_pan.y = SAtlasPageFrame::LimitPan(m_pan.y, m_fZoom, frame.ay);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-frame.ex, frame.ex, -frame.ey, frame.ey, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (bFull)
    {
        // The vertex is translated first and scaled second, so the pan counts in unzoomed page
        // units: with frame.ax 1, a pan of 0.5 at zoom 2 moves the page by 1.
        glScalef(m_fZoom, m_fZoom, 1.0f);
        glTranslatef(frame.ax * m_pan.x, frame.ay * m_pan.y, 0.0f);
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    m_bDocumentInvertsGreen = DocumentInvertsGreen();

    const int nTextureLayer = TextureLayerOfAtlasLayer(nLayer);
    bool bAlphaBackdrop = false;
    if (m_bShowAlpha)
    {
        // Each layer gets its own grey behind the alpha display: black, middle grey or white. On
        // the layers other than the first, a texture without alpha is left out later, so that this
        // backdrop shows in its place.
        const float fGrey = nTextureLayer == 0 ? 0.0f : (nTextureLayer == 1 ? 0.5f : 1.0f);
        glColor4f(fGrey, fGrey, fGrey, 1.0f);
        bAlphaBackdrop = nTextureLayer != 0;
    }
    else
    {
        const CSettingsAtlas::EProperty eColour = nTextureLayer == 0   ? CSettingsAtlas::BACKGROUND_DIFFUSE
                                                  : nTextureLayer == 1 ? CSettingsAtlas::BACKGROUND_NORMAL
                                                                       : CSettingsAtlas::BACKGROUND_SPECULAR;
        const uint32_t uiColour = m_pAtlas->GetPropertyByNumber(eColour)->GetColor();
        // Red sits in the lowest byte: 0x336699 gives red 0.6, green 0.4 and blue 0.2. The top
        // byte is ignored and the background is drawn opaque.
        glColor4f(static_cast<float>(uiColour & 0xffu) / 255.0f, static_cast<float>((uiColour >> 8) & 0xffu) / 255.0f,
                  static_cast<float>((uiColour >> 16) & 0xffu) / 255.0f, 1.0f);
    }
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, 1.0f, 0.0f);
    glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();

    // Comes after the background, which would paint over the bands, and before the images, so that
    // an image lying over a neighbour's band stays untinted.
    if (bFull && m_bShowScaleWarnings)
        DrawScaleWarnings(nLayer, bMerged);

    if (!IsBillboardPageLayer(nLayer))
    {
        for (const auto& entry : m_pAtlas->GetTextureMap())
            DrawPlacedTexture(nLayer, *entry.second, bAlphaBackdrop, false);
    }
    if (IsBillboardPageLayer(nLayer) || bMerged)
    {
        ForEachBillboardImage([&](const CSettingsTree&, const CSettingsAtlasTexture& image) {
            DrawPlacedTexture(nLayer, image, bAlphaBackdrop, true);
        });
    }
    if (bFull)
        DrawSelectionOutlines(nLayer, bMerged);
}

void CAtlasView::DrawPlacedTexture(int nLayer, const CSettingsAtlasTexture& item, bool bAlphaBackdrop,
                                   bool bBillboardPass)
{
    const int nTextureLayer = TextureLayerOfAtlasLayer(nLayer);
    // Billboards take no part in the third texture layer, so nothing of them is drawn there, not
    // even a flat colour or a cutout.
    if (item.IsBillboard() && nTextureLayer == 2)
        return;
    if (nLayer == 2 && item.GetPropertyByNumber(Item::TEXTURE_MAP_SPECULAR)->GetString() == "<DISABLED>")
        return;
    const ZelTexture texture = item.GetLayerTexture(static_cast<Item::ELayer>(nTextureLayer));
    const ZelVector2 page = PageSizeOfLayer(nLayer);
    // True asks for the corners with the inner scale applied, the same ones DrawScaleMarks clears
    // to 0, so the image and the hole in its warning bands coincide.
    const std::array<ZelVector2, 4> pixels = item.GetPixelCorners(true);
    std::array<ZelVector2, 4> corners;
    for (size_t i = 0; i < 4; ++i)
        corners[i] = ToPage(pixels[i], page);

    if (m_bShowAlpha)
    {
        // Drawing such a texture would give a plain white quad that looks like full opacity;
        // leaving it out keeps the grey backdrop.
        if (bAlphaBackdrop && !item.IsBillboard() && !texture.HasAlpha())
            return;
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        for (const ZelVector2& corner : corners)
            glVertex2f(corner.x, corner.y);
        glEnd();
        glEnable(GL_BLEND);
        // Shows alpha as brightness. Over the white quad just drawn, a black source gives 0 * (1 -
        // a) + 1 * a, so alpha 0.25 appears as grey 0.25. Without the white quad, the background
        // would tint the result.
        glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        if (nTextureLayer == 0)
            UseDiffuseProgram(0.0f, 100.0f, 0.0f, 2.0f - Float(item, Item::DIFFUSE_ALPHA));
    }
    else
    {
        // A billboard's diffuse image is blended, so the page background shows through its
        // transparent parts. Other images overwrite the page whatever their alpha holds.
        if (nTextureLayer == 0 && item.IsBillboard())
        {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        else
            glDisable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        if (nTextureLayer == 1)
        {
            // The item's flag turns the document's back: equal flags cancel.
            if (m_bFragmentPrograms &&
                item.GetPropertyByNumber(Item::NORMAL_MAP_INVERT_GREEN)->GetBool() != m_bDocumentInvertsGreen)
                UseFragmentProgram(2);
            else
                DisableFragmentProgram();
        }
        if (nTextureLayer == 0)
            UseDiffuseProgram(Float(item, Item::DIFFUSE_SATURATION), 2.0f - Float(item, Item::DIFFUSE_BRIGHTNESS),
                              Float(item, Item::DIFFUSE_CONTRAST), 2.0f - Float(item, Item::DIFFUSE_ALPHA));
    }

    bool bTextured = false;
    if (item.IsBillboard())
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, item.GetBillboardLayerTexture(static_cast<size_t>(nTextureLayer)));
        bTextured = true;
    }
    else if (texture.IsLoaded() && ZelBindTexture(texture))
    {
        glEnable(GL_TEXTURE_2D);
        bTextured = true;
    }
    if (bTextured)
    {
        // The wrap mode belongs to the bound texture object, so it is set after binding. Clamping
        // keeps filtering at the border from mixing in texels of the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    else
    {
        // Never a stale texture for a layer that did not load: a flat colour,
        // which no program may replace by what it samples.
        DisableFragmentProgram();
        glDisable(GL_TEXTURE_2D);
        // Half, half, one is the colour of a normal that points straight out of the surface, and
        // black stands for no specular light. The first layer keeps the colour set above.
        if (nTextureLayer == 1)
            glColor4f(0.5f, 0.5f, 1.0f, 1.0f);
        else if (nTextureLayer == 2)
            glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    }
    // Pairs corner i with coordinate i, so how an image lies on the page comes entirely from the
    // order in which GetPixelCorners returns its corners.
    static const float s_afTexCoords[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    glBegin(GL_QUADS);
    for (size_t i = 0; i < 4; ++i)
    {
        glTexCoord2f(s_afTexCoords[i][0], s_afTexCoords[i][1]);
        glVertex2f(corners[i].x, corners[i].y);
    }
    glEnd();
    DisableFragmentProgram();
    ZelUnbindAllTextures();
    glDisable(GL_TEXTURE_2D);

    const CSettingsTree* pTree = item.GetTree();
    // The cutout is drawn for vertical billboard images only, and only where the tree has
    // triangles; a horizontal image has no use for it.
    if (!bBillboardPass || m_nCutoutMode == 0 || pTree == nullptr || pTree->GetCutout().m_vIndices.empty() ||
        item.IsHorizontal())
        return;
    const SBillboardCutout& cutout = pTree->GetCutout();
    glEnable(GL_MULTISAMPLE);
    if (m_nCutoutMode == 1)
        glEnable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    // Outline mode runs passes 0 and 1, triangle mode runs pass 1 alone, and a mode above 2 starts
    // at 2 and draws nothing.
    const int nFirstPass = m_nCutoutMode == 1 ? 0 : (m_nCutoutMode == 2 ? 1 : 2);
    for (int nPass = nFirstPass; nPass < 2; ++nPass)
    {
        if (nPass == 0)
        {
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glStencilFunc(GL_ALWAYS, 1, 0xff);
            glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
        }
        else
        {
            glLineWidth(m_nCutoutMode == 1 ? 2.0f : 1.0f);
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            glStencilFunc(GL_NOTEQUAL, 1, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        }
        glColor4f(0.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_TRIANGLES);
        for (uint32_t uiIndex : cutout.m_vIndices)
        {
            if (uiIndex >= cutout.m_vVertices.size())
                continue;
            const ZelVector2& uv = cutout.m_vVertices[uiIndex];
            const ZelVector2 vertex = AtlasCutoutVertex(corners[0], corners[2], uv.x, uv.y, item.IsRotated());
            glVertex2f(vertex.x, vertex.y);
        }
        glEnd();
        // Both are restored after every pass: pass 1 needs colour writes back on, and the quads of
        // the next item need filled polygons.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_MULTISAMPLE);
}

// Works in two steps: all items first mark the stencil with colour writes off, then one rectangle
// over the whole page is drawn per mark value. Bands that overlap are thus tinted once. Pixels
// outside all items are not marked here, so the stencil must not already hold 1 or 2 there.
void CAtlasView::DrawScaleWarnings(int nLayer, bool bMerged)
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_STENCIL_TEST);
    if (!IsBillboardPageLayer(nLayer))
    {
        for (const auto& entry : m_pAtlas->GetTextureMap())
            DrawScaleMarks(*entry.second, false);
    }
    if (IsBillboardPageLayer(nLayer) || bMerged)
    {
        ForEachBillboardImage(
            [&](const CSettingsTree&, const CSettingsAtlasTexture& image) { DrawScaleMarks(image, !bMerged); });
    }
    // A one-pixel checkerboard: half the pixels of the bands.
    static const std::array<GLuint, 32> s_auiStipple = [] {
        std::array<GLuint, 32> rows{};
        // Neighbouring rows are shifted by one bit, which makes the checkerboard. The four bytes
        // of a row are equal, so reading the words as bytes gives the same pattern in either byte
        // order.
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = (i % 2) == 0 ? 0xAAAAAAAAu : 0x55555555u;
        return rows;
    }();
    glPolygonStipple(reinterpret_cast<const GLubyte*>(s_auiStipple.data()));
    glEnable(GL_POLYGON_STIPPLE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 0xff);
    glColor4f(1.0f, 0.6f, 0.4f, 0.5f);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
    glStencilFunc(GL_EQUAL, 2, 0xff);
    glColor4f(1.0f, 0.4f, 0.4f, 0.5f);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_STIPPLE);
}

// Each mark overwrites the one before, so the order is outermost first. A placed width of 100, a
// full-size image of 96 and a drawn image of 80 leave 4 pixels at 1, 16 at 2 and 80 at 0.
void CAtlasView::DrawScaleMarks(const CSettingsAtlasTexture& item, bool bBillboardPage)
{
    std::array<ZelVector2, 4> corners;
    const std::array<float, 4> rect = item.GetPlacedRect(bBillboardPage);
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    glRectf(rect[0] * 2.0f - 1.0f, rect[3] * 2.0f - 1.0f, rect[2] * 2.0f - 1.0f, rect[1] * 2.0f - 1.0f);
    // Billboards on a merged page arrive with bBillboardPage false, because they are placed in
    // pixels of the texture page.
    const ZelVector2 page = bBillboardPage ? m_pAtlas->GetBillboardPageSize() : m_pAtlas->GetTexturePageSize();
    for (const bool bInnerScale : {false, true})
    {
        const std::array<ZelVector2, 4> pixels = item.GetPixelCorners(bInnerScale);
        for (size_t i = 0; i < 4; ++i)
            corners[i] = ToPage(pixels[i], page);
        glStencilFunc(GL_ALWAYS, bInnerScale ? 0 : 2, 0xff);
        glBegin(GL_QUADS);
        for (const ZelVector2& corner : corners)
            glVertex2f(corner.x, corner.y);
        glEnd();
    }
}

// Sorts the items into selected and related ones, then draws both lists. Related means that a
// selected tree uses the texture or owns the billboard image. An item that is itself selected goes
// to the first list only.
void CAtlasView::DrawSelectionOutlines(int nLayer, bool bMerged)
{
    m_vSelectedCorners.clear();
    m_vRelatedCorners.clear();
    if (!IsBillboardPageLayer(nLayer))
    {
        for (const auto& entry : m_pAtlas->GetTextureMap())
        {
            const CSettingsAtlasTexture& texture = *entry.second;
            bool bRelated = false;
            for (const CSettingsTree* pUser : texture.GetUsers())
                bRelated = bRelated || (pUser != nullptr && pUser->IsSelected());
            if (texture.IsSelected())
                AppendPlacedCorners(texture, false, m_vSelectedCorners);
            else if (bRelated)
                AppendPlacedCorners(texture, false, m_vRelatedCorners);
        }
    }
    if (IsBillboardPageLayer(nLayer) || bMerged)
    {
        ForEachBillboardImage([&](const CSettingsTree& tree, const CSettingsAtlasTexture& image) {
            if (image.IsSelected())
                AppendPlacedCorners(image, !bMerged, m_vSelectedCorners);
            else if (tree.IsSelected())
                AppendPlacedCorners(image, !bMerged, m_vRelatedCorners);
        });
    }
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POINT_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    // All dark lines go down before the bright ones, so no rim covers a neighbour's bright line.
    // Widths 3 under 1 and 4 under 2 leave about one dark pixel on either side, which keeps the
    // outline visible on light images. Only selected items get corner points.
    glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
    glLineWidth(3.0f);
    DrawEdges(m_vRelatedCorners);
    glLineWidth(4.0f);
    DrawEdges(m_vSelectedCorners);
    glPointSize(7.0f);
    DrawPoints(m_vSelectedCorners);
    glColor4f(0.8f, 0.8f, 0.2f, 1.0f);
    glLineWidth(1.0f);
    DrawEdges(m_vRelatedCorners);
    glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
    glLineWidth(2.0f);
    DrawEdges(m_vSelectedCorners);
    glPointSize(5.0f);
    DrawPoints(m_vSelectedCorners);
}

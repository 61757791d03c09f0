/*
 * Runs one render from the choice of surface to the pixels in the caller's image. The constructor
 * decides between a slot surface and tiles; from then on SetOrtho, BeginTile and EndTile branch on
 * m_bTiled, so callers use the same loop for both. A null m_pSurface marks a failed setup and
 * turns the later calls into no-ops. The tiling choice and the driver check are shared by all
 * targets, while the surfaces belong to the render context and are reused, so each target clears
 * its surface before drawing.
 */
#include "render/gl/COffscreenTarget.h"

#include "ZelSysApp.h"
#include "render/OffscreenSizing.h"
#include "render/PrimaryScreenArea.h"
#include "render/STileRender.h"
#include "render/gl/COffscreenSurfaceCache.h"
#include "render/gl/CRenderContext.h"
#include "render/gl/TileRenderGl.h"

#include <GL/glew.h>

#include <QImage>

namespace
{
const int kTileBorder = 4;

COffscreenTarget::ETiling g_eTiling = COffscreenTarget::TILING_AUTOMATIC;
// -1 until the first target asks the driver.
int g_nMesaDriver = -1;

bool IsMesaDriver()
{
    // glGetString needs a current context, so the constructor asks only after MakeCurrent has
    // succeeded. The answer is kept for the rest of the process; a null string counts as not Mesa.
    if (g_nMesaDriver < 0)
        g_nMesaDriver = IsMesaVersionString(reinterpret_cast<const char*>(glGetString(GL_VERSION))) ? 1 : 0;
    return g_nMesaDriver == 1;
}

// The caller's image becomes a 32-bit R, G, B, A image of the render's size.
void PrepareImage(QImage& image, int nWidth, int nHeight)
{
    // A matching image keeps its storage and its old pixels until the read-back overwrites them.
    if (image.width() == nWidth && image.height() == nHeight && image.format() == QImage::Format_RGBA8888)
        return;
    image = QImage(nWidth, nHeight, QImage::Format_RGBA8888);
    image.fill(0);
}
} // namespace

void COffscreenTarget::SetTiling(ETiling eTiling)
{
    g_eTiling = eTiling;
}

COffscreenTarget::ETiling COffscreenTarget::GetTiling()
{
    return g_eTiling;
}

COffscreenTarget::COffscreenTarget(CRenderContext& context, QImage& image, int nWidth, int nHeight)
    : m_context(context), m_image(image), m_nWidth(nWidth), m_nHeight(nHeight)
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (nWidth <= 0 || nHeight <= 0)
    {
        ZelPrintf(pApp, "<error>An off-screen image of %d x %d pixels cannot be rendered.\n", nWidth, nHeight);
        return;
    }
    if (!context.MakeCurrent())
    {
        ZelPrintf(pApp, "<error>Off-screen rendering is not available: %s\n", context.GetError().c_str());
        return;
    }
    PrepareImage(m_image, nWidth, nHeight);
    const bool bMesa = IsMesaDriver();

    m_nSlot = OffscreenSurfaceSlot(nWidth, nHeight);
    // Empty sizes have already returned, so a missing slot means a side above 4096. That wins even
    // over TILING_NEVER.
    if (m_nSlot < 0 || g_eTiling == TILING_ALWAYS)
        m_bTiled = true;
    else
        m_bTiled = g_eTiling == TILING_AUTOMATIC && bMesa;

    if (m_bTiled)
    {
        int nAreaWidth = 0;
        int nAreaHeight = 0;
        PrimaryScreenArea(nAreaWidth, nAreaHeight);
        // Without a screen the area is 0 x 0 and the requested side is 256.
        m_pSurface = context.GetSurfaces().GetTileSurface(TileSideForScreenArea(nAreaWidth, nAreaHeight));
        if (m_pSurface != nullptr)
        {
            // The tile surface keeps the side of its first use.
            const int nSide = m_pSurface->GetSide();
            m_pTile = TileRenderCreate();
            // A side of 512 leaves 512 - 2 * 4 = 504 image pixels per tile.
            TileRenderSetTileSize(*m_pTile, nSide, nSide, kTileBorder);
            TileRenderSetImageSize(*m_pTile, nWidth, nHeight);
            // The tile context keeps this raw pointer, so the caller's image must stay alive and
            // must not be reallocated until the last tile is read.
            TileRenderSetImageBuffer(*m_pTile, GL_RGBA, GL_UNSIGNED_BYTE, m_image.bits());

            m_pSurface->Bind();
            glViewport(0, 0, 2 * nSide, 2 * nSide);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            m_pSurface->ClearAccumulationIfMade();
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_STENCIL_TEST);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            // Needs the tile context made above and the projection matrix selected; it gives
            // callers that never call SetOrtho a starting volume.
            SetOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
        }
    }
    else
    {
        m_pSurface = context.GetSurfaces().GetSlotSurface(m_nSlot);
        if (m_pSurface != nullptr)
        {
            m_pSurface->Bind();
            glViewport(0, 0, nWidth, nHeight);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_STENCIL_TEST);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
        }
    }
    if (m_pSurface == nullptr)
        ZelPrintf(pApp, "<error>The off-screen surface for an image of %d x %d pixels could not be created.\n", nWidth,
                  nHeight);
    // The surface is bound only for the setup above, so drawing needs MakeCurrent first.
    context.BindDefaultFramebuffer();
}

// Defined here because destroying m_pTile needs the full STileRender, which the header only
// declares.
COffscreenTarget::~COffscreenTarget() = default;

unsigned int COffscreenTarget::GetFramebufferId() const
{
    return m_pSurface != nullptr ? m_pSurface->GetFramebuffer().GetFramebufferId() : 0;
}

void COffscreenTarget::MakeCurrent()
{
    // The context's MakeCurrent binds its default framebuffer, so the surface must be bound after
    // it.
    if (m_pSurface != nullptr && m_context.MakeCurrent())
        m_pSurface->Bind();
}

void COffscreenTarget::SetOrtho(double dLeft, double dRight, double dBottom, double dTop, double dNear, double dFar)
{
    if (m_pSurface == nullptr)
        return;
    glLoadIdentity();
    // m_bTiled can be true while m_pTile is null, but only when m_pSurface is null too, which the
    // check above has ruled out.
    if (m_bTiled)
        TileRenderOrtho(*m_pTile, dLeft, dRight, dBottom, dTop, dNear, dFar);
    else
        glOrtho(dLeft, dRight, dBottom, dTop, dNear, dFar);
}

void COffscreenTarget::BeginTile()
{
    if (m_pSurface == nullptr)
        return;
    if (m_bTiled)
        TileRenderBeginTile(*m_pTile);
    else
        glViewport(0, 0, m_nWidth, m_nHeight);
}

bool COffscreenTarget::EndTile()
{
    if (m_pSurface == nullptr)
        return false;
    glFinish();
    if (!m_bTiled)
    {
        ReadWholeImage();
        return false;
    }
    // The finished tile has to be read before the clear below wipes it.
    const bool bMore = TileRenderEndTile(*m_pTile);
    glFinish();
    if (bMore)
    {
        // Tiles share one surface, so leftovers of this tile would show in the next. glClear uses
        // the clear colour in force now, which may be one the caller has set.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_pSurface->ClearAccumulationIfMade();
        // Callers therefore call BeginTile once, before the loop, and not for each tile.
        TileRenderBeginTile(*m_pTile);
    }
    return bMore;
}

void COffscreenTarget::ReadWholeImage()
{
    // Pack settings are state of the whole context, so they are saved here and put back after the
    // read for other code that reads pixels.
    GLint anPack[4] = {4, 0, 0, 0};
    glGetIntegerv(GL_PACK_ALIGNMENT, &anPack[0]);
    glGetIntegerv(GL_PACK_ROW_LENGTH, &anPack[1]);
    glGetIntegerv(GL_PACK_SKIP_ROWS, &anPack[2]);
    glGetIntegerv(GL_PACK_SKIP_PIXELS, &anPack[3]);
    // Image rows are packed: four bytes per pixel, no padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    // Reads from the bound framebuffer, so the surface must still be bound. A 300 x 200 image
    // takes the lower left corner of its 512 surface, and its 1200-byte rows match the image's
    // scan lines.
    glReadPixels(0, 0, m_nWidth, m_nHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_image.bits());
    glPixelStorei(GL_PACK_ALIGNMENT, anPack[0]);
    glPixelStorei(GL_PACK_ROW_LENGTH, anPack[1]);
    glPixelStorei(GL_PACK_SKIP_ROWS, anPack[2]);
    glPixelStorei(GL_PACK_SKIP_PIXELS, anPack[3]);
}

void COffscreenTarget::ClearAccumulation()
{
    if (m_pSurface == nullptr)
        return;
    // The first request creates the buffer; when it cannot be made the call does nothing, as in
    // the two methods below.
    if (CAccumulationBuffer* pAccumulation = m_pSurface->GetAccumulation())
        pAccumulation->Clear();
}

void COffscreenTarget::Accumulate(float fWeight)
{
    if (m_pSurface == nullptr)
        return;
    // Adds the picture now in the surface, so it belongs after a pass is drawn and before the next
    // one replaces it.
    if (CAccumulationBuffer* pAccumulation = m_pSurface->GetAccumulation())
        pAccumulation->Accumulate(m_pSurface->GetFramebuffer(), fWeight);
}

void COffscreenTarget::ReturnAccumulation(float fFactor)
{
    if (m_pSurface == nullptr)
        return;
    // Must come before EndTile, which reads the colour buffer and not the accumulation.
    if (CAccumulationBuffer* pAccumulation = m_pSurface->GetAccumulation())
        pAccumulation->Return(m_pSurface->GetFramebuffer(), fFactor);
}

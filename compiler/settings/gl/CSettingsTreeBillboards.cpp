// The GL part of CSettingsTree: rendering the billboard images.

#include "settings/CSettingsTree.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "compile/CCompileState.h"
#include "host/CCompilerHost.h"
#include "billboards/BillboardImagePasses.h"
#include "billboards/BillboardViews.h"
#include "compile/CCompileState.h"
#include "gl/ZelGlTexture.h"
#include "render/gl/COffscreenTarget.h"
#include "render/gl/CRenderContext.h"
#include "render/gl/FragmentPrograms.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsCompile.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <QImage>

#include <array>
#include <cstring>
#include <string>

namespace
{
// The layer numbers select what DrawForBillboard draws; the two size_t values below select the
// texture slot of the image object that receives the result.
const int32_t kLayerDiffuse = 0;
const int32_t kLayerNormal = 1;
const size_t kDiffuseTexture = 0;
const size_t kNormalTexture = 1;
const int kJitterCount = 16;
// One sixteenth, so that the kJitterCount samples add up to exactly 1.
const float kJitterWeight = 0.0625f;

// One view of the tree: its image object, angle and volume.
struct SBillboardView
{
    CSettingsAtlasTexture* m_pImage = nullptr;
    float m_fAngle = 0.0f;
    bool m_bHorizontal = false;
    int32_t m_nHeight = 0;
};

// The space a view has to cover, taken in RenderBillboards from the last LOD's radius and z
// bounds.
struct SVolume
{
    float m_fRadius = 0.0f;
    float m_fBottom = 0.0f;
    float m_fTop = 0.0f;
};

// The orthographic view of step "set the view", shifted by a jitter offset:
// vertical views look along +Y with Z up, the horizontal one down the Z axis.
void SetView(COffscreenTarget& target, const SVolume& volume, bool bHorizontal, const ZelVector2& shift)
{
    // With radius 3, bottom 0 and top 10, a vertical view spans -3 to 3 across, 0 to 10 up and -6
    // to 6 in depth. The horizontal view spans -3 to 3 both ways and -10 to 10 in depth.
    const double r = volume.m_fRadius;
    const double h = volume.m_fTop - volume.m_fBottom;
    glMatrixMode(GL_PROJECTION);
    if (bHorizontal)
        target.SetOrtho(shift.x - r, shift.x + r, shift.y - r, shift.y + r, -h, h);
    else
        target.SetOrtho(shift.x - r, shift.x + r, shift.y + volume.m_fBottom, shift.y + volume.m_fTop, -2.0 * r,
                        2.0 * r);
    // Leaves the modelview matrix selected, so later matrix calls do not touch the projection.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Turns the model's Z into the view's vertical axis, which is why the vertical projection
    // above takes bottom and top as its y range.
    if (!bHorizontal)
        glRotatef(90.0f, -1.0f, 0.0f, 0.0f);
}

void ClearAll()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

float ColorByte(uint32_t uiColor, int nShift)
{
    // Callers use shift 0 for red, 8 for green and 16 for blue. For 0x0000ff80, shift 8 gives 1.0
    // and shift 0 gives 128 / 255, about 0.5.
    return static_cast<float>((uiColor >> nShift) & 0xffu) / 255.0f;
}

// The background colour of an atlas layer property; black without an atlas.
uint32_t AtlasBackground(const CSettingsAtlas* pAtlas, CSettingsAtlas::EProperty eProperty)
{
    if (pAtlas == nullptr)
        return 0;
    const ZelProperty* pProperty = pAtlas->GetPropertyByNumber(eProperty);
    return pProperty != nullptr ? pProperty->GetColor() : 0;
}

// Creates the texture when the name is 0, then fills all mipmap levels from
// the image with linear filtering and clamped edges.
uint32_t UploadBillboardTexture(uint32_t uiName, const QImage& image)
{
    // An existing name is refilled, so rendering again does not create another texture. The caller
    // must store the returned name.
    GLuint uiTexture = uiName;
    if (uiTexture == 0)
        glGenTextures(1, &uiTexture);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The image's rows are packed; whatever unpacking the caller set is put back.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Four bytes per pixel make each row a multiple of 4, so this alignment adds no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                      image.constBits());
    glPopClientAttrib();
    return uiTexture;
}

// The off-screen target reads every pass into the image's own buffer, so a
// result computed elsewhere is copied into it, never assigned.
void CopyPixelsInto(const QImage& from, QImage& into)
{
    // On a size mismatch the target image is left as it was.
    if (from.size() == into.size() && from.sizeInBytes() == into.sizeInBytes())
        std::memcpy(into.bits(), from.constBits(), static_cast<size_t>(into.sizeInBytes()));
}

// Draws the picture for every tile of the pass.
template <typename Draw> void RenderPass(COffscreenTarget& target, Draw draw)
{
    // The picture is drawn at least once and again for each further tile, so the callable must do
    // its own clearing and leave the GL state ready for another run.
    target.BeginTile();
    do
        draw();
    while (target.EndTile());
}
} // namespace

void CSettingsTree::RenderBillboards(CRenderContext& context, bool bFinal)
{
    // Billboards need LOD to be enabled and geometry in the last LOD, which supplies the volume of
    // the views.
    if (!m_record.m_bLodEnabled || m_record.m_vLods.empty() || !m_record.m_vLods.back().m_bHasGeometry)
        return;
    const bool bHasVertical = !m_vBillboardImages.empty() && m_vBillboardImages.front() != nullptr;
    if (!bHasVertical && m_pHorizontalBillboardImage == nullptr)
        return;

    const CSettingsCompile* pCompile = CCompilerHost::Current().GetCompileSettings();
    // Without compile settings the unified shaders are used.
    const bool bUnified = pCompile == nullptr || pCompile->UsesUnifiedShadersForBillboards();
    // A Cancel answered here stops at once; the atlas renders again later.
    CCompileState& state = CCompileState::Instance();

    std::string strText = std::string("Loading non-atlas textures for tree \"") + GetName() + "\"";
    // No attributes have been pushed yet, so a plain return is enough here; the later exits have
    // to pop them.
    if (!state.ReportProgressIfRunning(-1, strText.c_str()))
        return;
    // The programs and layer textures loaded below belong to whichever context is current.
    context.MakeCurrent();
    LoadFragmentPrograms();
    // Every view and upload below runs in this one context; later renders
    // find its state as it was.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    for (SCompilerMaterial& material : m_record.m_vMaterials)
    {
        if (!material.HasFlag(SCompilerMaterial::kFlagUsed))
            continue;
        for (int nLayer = 0; nLayer < SCompilerMaterial::LAYER_COUNT; ++nLayer)
        {
            ZelTexture& texture = material.m_aLayerTextures[nLayer];
            const std::string& strFile = material.m_astrLayerFiles[nLayer];
            // Layers that are already loaded are reused, so rendering again loads only what is
            // still absent.
            if (texture.IsLoaded() || strFile.empty())
                continue;
            // Only a failed attempt is reported; a texture judged not worth loading is passed over
            // quietly.
            if (state.IsTextureWorthLoading(strFile, GetName()) && !ZelLoadTexture(texture, strFile.c_str(), false))
                state.ReportMissingTexture(strFile, GetName());
        }
    }
    strText = std::string("Rendering billboards for tree \"") + GetName() + "\"";
    if (!state.ReportProgressIfRunning(-1, strText.c_str()))
    {
        // Attribute stacks belong to a context, so the pop has to happen in the one that did the
        // push.
        context.MakeCurrent();
        glPopAttrib();
        return;
    }

    const SCompilerLod& lod = m_record.m_vLods.back();
    const SVolume volume{lod.m_fRadius, lod.m_vBoundsMin.z, lod.m_vBoundsMax.z};
    const float fRadius = volume.m_fRadius;
    const float fHeight = volume.m_fTop - volume.m_fBottom;

    SBillboardSize size;
    // The final size follows the place the atlas gave the first vertical image, or the horizontal
    // one if there are no vertical ones. All vertical views share it. A preview has no need of a
    // placement and is sized from the tree's proportions.
    if (bFinal)
        size = FinalBillboardSize((bHasVertical ? m_vBillboardImages.front() : m_pHorizontalBillboardImage)
                                      ->GetPlacedSize());
    else
        size = PreviewBillboardSize(fRadius, fHeight);
    const int32_t nWidth = size.m_nWidth;
    const int32_t nHeight = size.m_nHeight;

    // Vertical views mark their coverage in this one mask during the loop, and the cutout polygon
    // is computed from it afterwards.
    m_cutout.ResetMask(nWidth, nHeight);
    std::array<ZelVector2, 16> jitter = BillboardJitter(fRadius, fHeight, nWidth, nHeight);
    QImage image(nWidth, nHeight, QImage::Format_RGBA8888);
    image.fill(0);

    const uint32_t uiDiffuseBackground = AtlasBackground(m_pOwningAtlas, CSettingsAtlas::BACKGROUND_DIFFUSE);
    const uint32_t uiNormalBackground = AtlasBackground(m_pOwningAtlas, CSettingsAtlas::BACKGROUND_NORMAL);
    const float fNormalClearAlpha = NormalLayerClearAlpha(m_record.m_vColorSets);

    const int32_t nViews = static_cast<int32_t>(m_vBillboardImages.size());
    // The horizontal view, if present, takes the index after the vertical ones. With 8 vertical
    // images the loop runs 0 to 8, or 0 to 7 without a horizontal one; with only a horizontal one
    // it runs once.
    const int32_t nLastView = m_pHorizontalBillboardImage != nullptr ? nViews : nViews - 1;
    for (int32_t i = 0; i <= nLastView; ++i)
    {
        // Leaves the loop instead of the method, so the attributes are still popped below.
        if (!state.ReportProgressIfRunning(-1, strText.c_str()))
            break;
        SBillboardView view;
        // This view must stay last: it replaces the shared image with a square one and rescales
        // the shared jitter offsets.
        if (i == nViews)
        {
            view.m_pImage = m_pHorizontalBillboardImage;
            view.m_bHorizontal = true;
            view.m_nHeight = nWidth;
            image = QImage(nWidth, nWidth, QImage::Format_RGBA8888);
            image.fill(0);
            // Both offsets in pixels of the square image.
            const float fPixelHeight = fHeight / static_cast<float>(nHeight);
            // Avoids a division by zero for a tree without height. With height 20 over 200 pixels
            // and radius 5 over 100 pixels, the factor is 0.05 / 0.1, so the y offsets are halved.
            if (fPixelHeight != 0.0f)
            {
                for (ZelVector2& offset : jitter)
                    offset.y *= (fRadius / static_cast<float>(nWidth)) / fPixelHeight;
            }
        }
        else
        {
            view.m_pImage = m_vBillboardImages[static_cast<size_t>(i)];
            view.m_fAngle = BillboardViewAngle(i, nViews);
            view.m_nHeight = nHeight;
        }
        if (view.m_pImage == nullptr)
            continue;

        // Created anew for each view, as it is tied to the image's buffer and dimensions.
        COffscreenTarget target(context, image, nWidth, view.m_nHeight);
        target.MakeCurrent();
        SetView(target, volume, view.m_bHorizontal, ZelVector2());
        glDisable(GL_LIGHTING);

        // Coverage: the silhouette, its red byte the coverage of each pixel.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        RenderPass(target, [&]() {
            ClearAll();
            DrawForBillboard(kLayerDiffuse, view.m_fAngle, view.m_bHorizontal, true, nullptr, bUnified);
        });
        // A deep copy, because the following passes overwrite the image's buffer while this
        // coverage is still needed for the alpha and for the normal bleeding.
        const QImage coverage = image.copy();

        // Diffuse colour over the atlas's background.
        glClearColor(ColorByte(uiDiffuseBackground, 0), ColorByte(uiDiffuseBackground, 8),
                     ColorByte(uiDiffuseBackground, 16), 0.0f);
        RenderPass(target, [&]() {
            ClearAll();
            DrawForBillboard(kLayerDiffuse, view.m_fAngle, view.m_bHorizontal, false, nullptr, bUnified);
        });
        // Replaces whatever alpha the colour pass left with the silhouette's coverage.
        CopyRedIntoAlpha(coverage, image);

        const int32_t nBleedRadius = BillboardBleedRadius(nWidth, nHeight);
        if (bFinal)
        {
            // Kept apart from the image, since the anti-aliasing pass below reads its result into
            // that same buffer.
            const QImage bled = BleedDiffuseColours(image, nBleedRadius);
            // Anti-aliased coverage over the jitter spiral.
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClearAccum(0.0f, 0.0f, 0.0f, 0.0f);
            RenderPass(target, [&]() {
                // The sum must start from zero for each tile.
                target.ClearAccumulation();
                for (int k = 0; k < kJitterCount; ++k)
                {
                    // Colour and depth are cleared for each sample; otherwise the depth of the
                    // previous shift would hide parts of this one.
                    ClearAll();
                    SetView(target, volume, view.m_bHorizontal, jitter[static_cast<size_t>(k)]);
                    DrawForBillboard(kLayerDiffuse, view.m_fAngle, view.m_bHorizontal, true, nullptr, bUnified);
                    target.Accumulate(kJitterWeight);
                }
                // The weights already add up to 1, so the sum is returned unscaled.
                target.ReturnAccumulation(1.0f);
            });
            // Joins the bled colours with the averaged coverage now in the image. A pixel covered
            // in 4 of 16 samples gets an alpha of about 64.
            QImage finished = bled.copy();
            CopyRedIntoAlpha(image, finished);
            CopyPixelsInto(finished, image);
        }

        // The texture names belong to the render context, so it must be current for the upload;
        // the target is made current again for the normals.
        context.MakeCurrent();
        view.m_pImage->SetBillboardLayerTexture(
            kDiffuseTexture, UploadBillboardTexture(view.m_pImage->GetBillboardLayerTexture(kDiffuseTexture), image));
        // The mask has the size of the vertical views, which the square horizontal image does not
        // share.
        if (!view.m_bHorizontal)
            MarkCutoutCoverage(image, m_cutout);

        // Normals: depth from the diffuse layer, then the normals where it is
        // the nearest surface.
        target.MakeCurrent();
        // The last jitter sample left its shift in the projection. Setting the view again without
        // a shift keeps the normals aligned with the diffuse colours.
        SetView(target, volume, view.m_bHorizontal, ZelVector2());
        glClearColor(ColorByte(uiNormalBackground, 0), ColorByte(uiNormalBackground, 8),
                     ColorByte(uiNormalBackground, 16), fNormalClearAlpha);
        RenderPass(target, [&]() {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // The first draw fills only the depth buffer, so the diffuse surface decides which
            // fragments count without leaving any colour.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_TRUE);
            DrawForBillboard(kLayerDiffuse, view.m_fAngle, view.m_bHorizontal, false, nullptr, bUnified);
            // Only fragments at exactly the stored depth pass, so both draws must use the same
            // view, angle and shader choice.
            glDepthFunc(GL_EQUAL);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_FALSE);
            DrawForBillboard(kLayerNormal, view.m_fAngle, view.m_bHorizontal, false, nullptr, bUnified);
            // Depth writing has to be back on before the next tile, because glClear obeys the
            // depth mask. The comparison returns to GL_LESS for the next depth draw.
            glDepthMask(GL_TRUE);
            glDepthFunc(GL_LESS);
        });
        // Uses the coverage of the unshifted first pass, which matches the normals pixel for
        // pixel.
        if (bFinal)
            BleedNormalImage(image, coverage, nBleedRadius);

        context.MakeCurrent();
        view.m_pImage->SetBillboardLayerTexture(
            kNormalTexture, UploadBillboardTexture(view.m_pImage->GetBillboardLayerTexture(kNormalTexture), image));
    }

    // Reached after a cancel in the loop as well, so the push made before the textures were loaded
    // is matched on this path too.
    context.MakeCurrent();
    glPopAttrib();
    // A cancelled tree keeps the cutout of its last whole rendering.
    if (!(state.IsRunning() && state.IsCancelled()))
        ComputeBillboardCutout();
}

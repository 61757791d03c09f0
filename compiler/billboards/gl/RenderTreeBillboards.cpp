// Rendering a tree's billboard images.

#include "billboards/gl/RenderTreeBillboards.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "billboards/BillboardImagePasses.h"
#include "billboards/BillboardViews.h"
#include "billboards/FitBillboardCutout.h"
#include "billboards/gl/DrawTreeForBillboard.h"
#include "compile_state/CCompileState.h"
#include "gl/ZelGlTexture.h"
#include "render/gl/COffscreenTarget.h"
#include "render/gl/CRenderContext.h"
#include "render/gl/FragmentPrograms.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsCompile.h"
#include "settings/CSettingsTree.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <QImage>

#include <array>
#include <cstring>
#include <string>

namespace
{
const int32_t kLayerDiffuse = 0;
const int32_t kLayerNormal = 1;
const size_t kDiffuseTexture = 0;
const size_t kNormalTexture = 1;
const int kJitterCount = 16;
const float kJitterWeight = 0.0625f;

// One view of the tree: its image object, angle and volume.
struct SBillboardView
{
    CSettingsAtlasTexture* m_pImage = nullptr;
    float m_fAngle = 0.0f;
    bool m_bHorizontal = false;
    int32_t m_nHeight = 0;
};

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
    const double r = volume.m_fRadius;
    const double h = volume.m_fTop - volume.m_fBottom;
    glMatrixMode(GL_PROJECTION);
    if (bHorizontal)
        target.SetOrtho(shift.x - r, shift.x + r, shift.y - r, shift.y + r, -h, h);
    else
        target.SetOrtho(shift.x - r, shift.x + r, shift.y + volume.m_fBottom, shift.y + volume.m_fTop, -2.0 * r,
                        2.0 * r);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (!bHorizontal)
        glRotatef(90.0f, -1.0f, 0.0f, 0.0f);
}

void ClearAll()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

float ColorByte(uint32_t uiColor, int nShift)
{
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
    if (from.size() == into.size() && from.sizeInBytes() == into.sizeInBytes())
        std::memcpy(into.bits(), from.constBits(), static_cast<size_t>(into.sizeInBytes()));
}

// Draws the picture for every tile of the pass.
template <typename Draw> void RenderPass(COffscreenTarget& target, Draw draw)
{
    target.BeginTile();
    do
        draw();
    while (target.EndTile());
}

// What every view's passes share.
struct SBillboardPasses
{
    const CSettingsTree* m_pTree = nullptr;
    SVolume m_volume;
    bool m_bUnified = true;
    bool m_bFinal = false;
    uint32_t m_uiDiffuseBackground = 0;
    uint32_t m_uiNormalBackground = 0;
    float m_fNormalClearAlpha = 0.0f;
    int32_t m_nBleedRadius = 0;
};

// Loads the layers of the used materials that are not loaded yet; a file
// that is missing is reported once per compile.
void LoadMaterialLayers(std::vector<SCompilerMaterial>& materials, CCompileState& state, const char* pTreeName)
{
    for (SCompilerMaterial& material : materials)
    {
        if (!material.HasFlag(SCompilerMaterial::kFlagUsed))
            continue;
        for (int nLayer = 0; nLayer < SCompilerMaterial::LAYER_COUNT; ++nLayer)
        {
            ZelTexture& texture = material.m_aLayerTextures[nLayer];
            const std::string& strFile = material.m_astrLayerFiles[nLayer];
            if (texture.IsLoaded() || strFile.empty())
                continue;
            if (state.IsTextureWorthLoading(strFile, pTreeName) && !ZelLoadTexture(texture, strFile.c_str(), false))
                state.ReportMissingTexture(strFile, pTreeName);
        }
    }
}

// View i of nViews vertical ones, or the horizontal one after them; the
// horizontal view renders into a new square image, and the jitter's
// vertical offsets are rescaled to its pixels.
SBillboardView PrepareView(const std::vector<CSettingsAtlasTexture*>& vImages, CSettingsAtlasTexture* pHorizontal,
                           int32_t i, const SVolume& volume, int32_t nWidth, int32_t nHeight, QImage& image,
                           std::array<ZelVector2, 16>& jitter)
{
    const int32_t nViews = static_cast<int32_t>(vImages.size());
    SBillboardView view;
    if (i == nViews)
    {
        view.m_pImage = pHorizontal;
        view.m_bHorizontal = true;
        view.m_nHeight = nWidth;
        image = QImage(nWidth, nWidth, QImage::Format_RGBA8888);
        image.fill(0);
        // Both offsets in pixels of the square image.
        const float fHeight = volume.m_fTop - volume.m_fBottom;
        const float fPixelHeight = fHeight / static_cast<float>(nHeight);
        if (fPixelHeight != 0.0f)
        {
            for (ZelVector2& offset : jitter)
                offset.y *= (volume.m_fRadius / static_cast<float>(nWidth)) / fPixelHeight;
        }
    }
    else
    {
        view.m_pImage = vImages[static_cast<size_t>(i)];
        view.m_fAngle = BillboardViewAngle(i, nViews);
        view.m_nHeight = nHeight;
    }
    return view;
}

// The diffuse layer of one view into image: the coverage (kept for the
// normals and returned), the colour over the atlas's background with the
// coverage as alpha, and for a final image the bled colours under the
// anti-aliased coverage of the jitter spiral.
QImage RenderDiffuseLayer(COffscreenTarget& target, QImage& image, const SBillboardView& view,
                          const SBillboardPasses& passes, const std::array<ZelVector2, 16>& jitter)
{
    const CSettingsTree& tree = *passes.m_pTree;
    target.MakeCurrent();
    SetView(target, passes.m_volume, view.m_bHorizontal, ZelVector2());
    glDisable(GL_LIGHTING);

    // Coverage: the silhouette, its red byte the coverage of each pixel.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    RenderPass(target, [&]() {
        ClearAll();
        DrawTreeForBillboard(tree, kLayerDiffuse, view.m_fAngle, view.m_bHorizontal, true, nullptr, passes.m_bUnified);
    });
    const QImage coverage = image.copy();

    // Diffuse colour over the atlas's background.
    const uint32_t uiBackground = passes.m_uiDiffuseBackground;
    glClearColor(ColorByte(uiBackground, 0), ColorByte(uiBackground, 8), ColorByte(uiBackground, 16), 0.0f);
    RenderPass(target, [&]() {
        ClearAll();
        DrawTreeForBillboard(tree, kLayerDiffuse, view.m_fAngle, view.m_bHorizontal, false, nullptr, passes.m_bUnified);
    });
    CopyRedIntoAlpha(coverage, image);

    if (passes.m_bFinal)
    {
        const QImage bled = BleedDiffuseColours(image, passes.m_nBleedRadius);
        // Anti-aliased coverage over the jitter spiral.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClearAccum(0.0f, 0.0f, 0.0f, 0.0f);
        RenderPass(target, [&]() {
            target.ClearAccumulation();
            for (int k = 0; k < kJitterCount; ++k)
            {
                ClearAll();
                SetView(target, passes.m_volume, view.m_bHorizontal, jitter[static_cast<size_t>(k)]);
                DrawTreeForBillboard(tree, kLayerDiffuse, view.m_fAngle, view.m_bHorizontal, true, nullptr,
                                      passes.m_bUnified);
                target.Accumulate(kJitterWeight);
            }
            target.ReturnAccumulation(1.0f);
        });
        QImage finished = bled.copy();
        CopyRedIntoAlpha(image, finished);
        CopyPixelsInto(finished, image);
    }
    return coverage;
}

// The normal layer of one view into image: depth from the diffuse layer,
// then the normals where it is the nearest surface; a final image bleeds
// them past the coverage.
void RenderNormalLayer(COffscreenTarget& target, QImage& image, const QImage& coverage, const SBillboardView& view,
                       const SBillboardPasses& passes)
{
    const CSettingsTree& tree = *passes.m_pTree;
    target.MakeCurrent();
    SetView(target, passes.m_volume, view.m_bHorizontal, ZelVector2());
    const uint32_t uiBackground = passes.m_uiNormalBackground;
    glClearColor(ColorByte(uiBackground, 0), ColorByte(uiBackground, 8), ColorByte(uiBackground, 16),
                 passes.m_fNormalClearAlpha);
    RenderPass(target, [&]() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_TRUE);
        DrawTreeForBillboard(tree, kLayerDiffuse, view.m_fAngle, view.m_bHorizontal, false, nullptr, passes.m_bUnified);
        glDepthFunc(GL_EQUAL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_FALSE);
        DrawTreeForBillboard(tree, kLayerNormal, view.m_fAngle, view.m_bHorizontal, false, nullptr, passes.m_bUnified);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    });
    if (passes.m_bFinal)
        BleedNormalImage(image, coverage, passes.m_nBleedRadius);
}

// Uploads the layer in the shared context as the image object's texture.
void UploadLayer(CRenderContext& context, CSettingsAtlasTexture& object, size_t nTexture, const QImage& image)
{
    context.MakeCurrent();
    object.SetBillboardLayerTexture(nTexture, UploadBillboardTexture(object.GetBillboardLayerTexture(nTexture), image));
}
} // namespace

void RenderTreeBillboards(CSettingsTree& tree, CRenderContext& context, bool bFinal, const CSettingsCompile* pCompile,
                          CCompileState& state)
{
    const SCompilerTreeRecord& record = tree.GetRecord();
    const std::vector<CSettingsAtlasTexture*>& billboardImages = tree.GetBillboardImages();
    CSettingsAtlasTexture* const pHorizontalImage = tree.GetHorizontalBillboardImage();
    SBillboardCutout& cutout = tree.GetCutout();
    if (!record.m_bLodEnabled || record.m_vLods.empty() || !record.m_vLods.back().m_bHasGeometry)
        return;
    const bool bHasVertical = !billboardImages.empty() && billboardImages.front() != nullptr;
    if (!bHasVertical && pHorizontalImage == nullptr)
        return;

    const bool bUnified = pCompile == nullptr || pCompile->UsesUnifiedShadersForBillboards();
    // A Cancel answered here stops at once; the atlas renders again later.

    std::string strText = std::string("Loading non-atlas textures for tree \"") + tree.GetName() + "\"";
    if (!state.ReportProgressIfRunning(-1, strText.c_str()))
        return;
    context.MakeCurrent();
    LoadFragmentPrograms();
    // Every view and upload below runs in this one context; later renders
    // find its state as it was.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    LoadMaterialLayers(tree.GetRecord().m_vMaterials, state, tree.GetName());
    strText = std::string("Rendering billboards for tree \"") + tree.GetName() + "\"";
    if (!state.ReportProgressIfRunning(-1, strText.c_str()))
    {
        context.MakeCurrent();
        glPopAttrib();
        return;
    }

    const SCompilerLod& lod = record.m_vLods.back();
    SBillboardPasses passes;
    passes.m_pTree = &tree;
    passes.m_volume = SVolume{lod.m_fRadius, lod.m_vBoundsMin.z, lod.m_vBoundsMax.z};
    passes.m_bUnified = bUnified;
    passes.m_bFinal = bFinal;
    const float fRadius = passes.m_volume.m_fRadius;
    const float fHeight = passes.m_volume.m_fTop - passes.m_volume.m_fBottom;

    SBillboardSize size;
    if (bFinal)
        size = FinalBillboardSize((bHasVertical ? billboardImages.front() : pHorizontalImage)
                                      ->GetPlacedSize());
    else
        size = PreviewBillboardSize(fRadius, fHeight);
    const int32_t nWidth = size.m_nWidth;
    const int32_t nHeight = size.m_nHeight;

    cutout.ResetMask(nWidth, nHeight);
    std::array<ZelVector2, 16> jitter = BillboardJitter(fRadius, fHeight, nWidth, nHeight);
    QImage image(nWidth, nHeight, QImage::Format_RGBA8888);
    image.fill(0);

    passes.m_uiDiffuseBackground = AtlasBackground(tree.GetOwningAtlas(), CSettingsAtlas::BACKGROUND_DIFFUSE);
    passes.m_uiNormalBackground = AtlasBackground(tree.GetOwningAtlas(), CSettingsAtlas::BACKGROUND_NORMAL);
    passes.m_fNormalClearAlpha = NormalLayerClearAlpha(record.m_vColorSets);
    passes.m_nBleedRadius = BillboardBleedRadius(nWidth, nHeight);

    const int32_t nViews = static_cast<int32_t>(billboardImages.size());
    const int32_t nLastView = pHorizontalImage != nullptr ? nViews : nViews - 1;
    for (int32_t i = 0; i <= nLastView; ++i)
    {
        if (!state.ReportProgressIfRunning(-1, strText.c_str()))
            break;
        const SBillboardView view = PrepareView(billboardImages, pHorizontalImage, i, passes.m_volume,
                                                nWidth, nHeight, image, jitter);
        if (view.m_pImage == nullptr)
            continue;

        COffscreenTarget target(context, image, nWidth, view.m_nHeight);
        const QImage coverage = RenderDiffuseLayer(target, image, view, passes, jitter);
        UploadLayer(context, *view.m_pImage, kDiffuseTexture, image);
        if (!view.m_bHorizontal)
            MarkCutoutCoverage(image, cutout);
        RenderNormalLayer(target, image, coverage, view, passes);
        UploadLayer(context, *view.m_pImage, kNormalTexture, image);
    }

    context.MakeCurrent();
    glPopAttrib();
    // A cancelled tree keeps the cutout of its last whole rendering.
    if (!(state.IsRunning() && state.IsCancelled()))
        FitTreeCutout(tree);
}

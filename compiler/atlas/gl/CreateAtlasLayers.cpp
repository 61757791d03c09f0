// Rendering the atlas pages into images.

#include "atlas/gl/CreateAtlasLayers.h"

#include "ZelProperty.h"
#include "compile_state/CCompileState.h"
#include "gl/ZelGlTexture.h"
#include "images/CImageWriteQueue.h"
#include "render/gl/COffscreenTarget.h"
#include "render/gl/CRenderContext.h"
#include "render/gl/FragmentPrograms.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTextures.h"
#include "settings/CSettingsTree.h"

#include <GL/glew.h>

#include <QImage>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{
const int kProgramDiffuseAdjust = 5;
const int kProgramInvertGreen = 2;
const char* const kLayerStepText = "Creating atlas layers";

// Reads as 0 when the object has no property of that number.
float FloatOf(const CSettingsObject& object, size_t nProperty)
{
    const ZelProperty* pProperty = object.GetPropertyByNumber(nProperty);
    return pProperty != nullptr ? static_cast<float>(pProperty->GetFloat()) : 0.0f;
}

// Reads as false when the object has no property of that number.
bool BoolOf(const CSettingsObject& object, size_t nProperty)
{
    const ZelProperty* pProperty = object.GetPropertyByNumber(nProperty);
    return pProperty != nullptr && pProperty->GetBool();
}

// One quad through the image's corners on a page of that size, in clip
// space, with texture coordinates (0,0), (1,0), (1,1), (0,1) in corner order.
void DrawCornerQuad(const CSettingsAtlasTexture& item, const ZelVector2& pageSize)
{
    const std::array<ZelVector2, 4> corners = item.GetPixelCorners(true);
    const float afTexCoords[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    glBegin(GL_QUADS);
    for (size_t i = 0; i < corners.size(); ++i)
    {
        glTexCoord2f(afTexCoords[i][0], afTexCoords[i][1]);
        // Maps page pixels to the clip range -1 to 1: on a page 2048 wide, x = 512 gives 2 * 512 /
        // 2048 - 1 = -0.5. The page size must be the one the items were packed for, and not zero.
        glVertex2f(2.0f * corners[i].x / pageSize.x - 1.0f, 2.0f * corners[i].y / pageSize.y - 1.0f);
    }
    glEnd();
}

// What one layer drew.
struct SLayerDraw
{
    // Also set by a texture item without a loaded image, whose quad is drawn all the same.
    bool m_bDrewAnything = false;
    // Set by drawn textures that have an alpha channel and by drawn billboard images; it goes into
    // the opaque flag of the queued image.
    bool m_bAnyAlpha = false;
};

// Expects a cleared page on the current target. Program, colour and filters are set for each item
// anew, and afterwards no texture is bound, no program is on and texturing is enabled.
void DrawTextureItems(const std::vector<CSettingsAtlasTexture*>& vTextures, int nLayer, bool bInvertGreen,
                      const ZelVector2& pageSize, SLayerDraw& draw)
{
    for (CSettingsAtlasTexture* pTexture : vTextures)
    {
        // A disabled specular map leaves the page's background showing, whereas one that is merely
        // not loaded is drawn in black below.
        if (nLayer == CSettingsAtlasTexture::LAYER_SPECULAR &&
            pTexture->GetPropertyByNumber(CSettingsAtlasTexture::TEXTURE_MAP_SPECULAR)->GetString() ==
                kDisabledLayerName)
            continue;
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        // The adjusting program belongs to the diffuse layer alone. On the normal layer the page
        // setting and the item's own flag cancel each other, so green is inverted when just one of
        // them is set.
        if (nLayer == CSettingsAtlasTexture::LAYER_DIFFUSE)
        {
            UseFragmentProgram(kProgramDiffuseAdjust);
            // GLEW leaves this pointer null where the driver lacks the function. Brightness and
            // alpha are handed over mirrored about 1, so 1.25 goes in as 0.75 and 1 stays 1;
            // saturation and contrast go in unchanged.
            if (glProgramEnvParameter4fARB != nullptr)
                glProgramEnvParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, 0,
                                           FloatOf(*pTexture, CSettingsAtlasTexture::DIFFUSE_SATURATION),
                                           2.0f - FloatOf(*pTexture, CSettingsAtlasTexture::DIFFUSE_BRIGHTNESS),
                                           FloatOf(*pTexture, CSettingsAtlasTexture::DIFFUSE_CONTRAST),
                                           2.0f - FloatOf(*pTexture, CSettingsAtlasTexture::DIFFUSE_ALPHA));
        }
        else if (nLayer == CSettingsAtlasTexture::LAYER_NORMAL &&
                 bInvertGreen != BoolOf(*pTexture, CSettingsAtlasTexture::NORMAL_MAP_INVERT_GREEN))
            UseFragmentProgram(kProgramInvertGreen);
        else
            DisableFragmentProgram();

        const ZelTexture& texture = pTexture->GetLayerTexture(static_cast<CSettingsAtlasTexture::ELayer>(nLayer));
        if (texture.IsLoaded())
        {
            glEnable(GL_TEXTURE_2D);
            ZelBindTexture(texture);
            // The minifying filter leaves out the mipmaps, so the page is drawn from the full-size
            // image.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            draw.m_bAnyAlpha = draw.m_bAnyAlpha || texture.HasAlpha();
        }
        else
        {
            // Without an image the quad is drawn untextured; for the specular layer opaque black
            // replaces the white set above.
            glDisable(GL_TEXTURE_2D);
            if (nLayer == CSettingsAtlasTexture::LAYER_SPECULAR)
                glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        }
        DrawCornerQuad(*pTexture, pageSize);
        draw.m_bDrewAnything = true;
        if (texture.IsLoaded())
        {
            // Filters are stored in the texture object, so without this every later use of the
            // texture would keep the ones set for drawing the page.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        // An item without an image has switched texturing off. The billboard images drawn next on
        // a merged page do not switch it on themselves.
        glEnable(GL_TEXTURE_2D);
        DisableFragmentProgram();
    }
}

// Draws images that already exist as GL textures. It relies on the caller, or on DrawTextureItems
// before it, to leave texturing enabled.
void DrawBillboardItems(const std::vector<CSettingsAtlasTexture*>& vImages, int nLayer, bool bInvertGreen,
                        const ZelVector2& pageSize, SLayerDraw& draw)
{
    for (CSettingsAtlasTexture* pImage : vImages)
    {
        const uint32_t uiTexture = pImage->GetBillboardLayerTexture(static_cast<size_t>(nLayer));
        // 0 names no texture: the image leaves the background showing and does not count as drawn.
        if (uiTexture == 0)
            continue;
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        // Only the page setting decides here; no flag of the image itself is consulted.
        if (nLayer == CSettingsAtlasTexture::LAYER_NORMAL && bInvertGreen)
            UseFragmentProgram(kProgramInvertGreen);
        else
            DisableFragmentProgram();
        glBindTexture(GL_TEXTURE_2D, uiTexture);
        // Rendered billboard images keep their coverage in alpha.
        draw.m_bAnyAlpha = true;
        DrawCornerQuad(*pImage, pageSize);
        glBindTexture(GL_TEXTURE_2D, 0);
        DisableFragmentProgram();
        draw.m_bDrewAnything = true;
    }
}

// The clear colour of a page layer: the atlas's background colour with the
// layer's alpha.
std::array<float, 4> ClearColor(const CSettingsAtlas& atlas, int nLayer)
{
    // Both tables are indexed by the layer, which must be 0 (diffuse), 1 (normal) or 2 (specular).
    static const CSettingsAtlas::EProperty aeBackground[3] = {
        CSettingsAtlas::BACKGROUND_DIFFUSE, CSettingsAtlas::BACKGROUND_NORMAL, CSettingsAtlas::BACKGROUND_SPECULAR};
    static const float afAlpha[3] = {0.0f, 0.5f, 1.0f};
    const uint32_t uiColor = atlas.GetPropertyByNumber(aeBackground[nLayer])->GetColor();
    // Red sits in the lowest byte: 0x00804020 gives red 32 / 255 = 0.125, green 64 / 255 = 0.251
    // and blue 128 / 255 = 0.502. The colour's top byte is not used, as alpha comes from the
    // table.
    const auto Byte = [uiColor](int nShift) { return static_cast<float>((uiColor >> nShift) & 0xffu) / 255.0f; };
    return {Byte(0), Byte(8), Byte(16), afAlpha[nLayer]};
}
} // namespace

// Gathers the items once, then walks the pages: page 0 holds the textures, page 1 the billboard
// images. A page has one image and one target, which its layers share, so each layer is cleared,
// drawn and queued before the next one begins.
void CreateAtlasLayers(const CSettingsAtlas& atlas, CRenderContext& context, const CSettingsTextures& textures,
                       const std::string& strAtlasFolder, CCompileState& state)
{
    const bool bMerged = atlas.GetPropertyByNumber(CSettingsAtlas::MERGE_ATLASES)->GetBool();
    const bool bInvertGreen = BoolOf(textures, CSettingsTextures::NORMAL_MAP_INVERT_GREEN);
    static const CSettingsTextures::EProperty aeSuffix[3] = {CSettingsTextures::ATLAS_SUFFIX_DIFFUSE,
                                                            CSettingsTextures::ATLAS_SUFFIX_NORMAL,
                                                            CSettingsTextures::ATLAS_SUFFIX_SPECULAR};

    std::vector<CSettingsAtlasTexture*> vTextures;
    for (const auto& entry : atlas.GetTextureMap())
        vTextures.push_back(entry.second);
    std::vector<CSettingsAtlasTexture*> vBillboards;
    for (CSettingsTree* pTree : atlas.GetTrees())
    {
        for (CSettingsAtlasTexture* pImage : pTree->GetBillboardImages())
            vBillboards.push_back(pImage);
        if (pTree->GetHorizontalBillboardImage() != nullptr)
            vBillboards.push_back(pTree->GetHorizontalBillboardImage());
    }

    // On a merged atlas the billboard images are drawn on page 0, so page 1 drops out.
    const int nPages = bMerged ? 1 : 2;
    for (int nPage = 0; nPage < nPages && !state.IsCancelled(); ++nPage)
    {
        const bool bBillboardPage = nPage == 1;
        const ZelVector2 packedSize = bBillboardPage ? atlas.GetBillboardPageSize() : atlas.GetTexturePageSize();
        float fWidth = packedSize.x;
        float fHeight = packedSize.y;
        // The limits change the image only. The items are still drawn against the packed size, so
        // a 4096 page limited to 2048 keeps its layout at half the scale.
        textures.ApplySizeLimits(fWidth, fHeight, false);
        const int nWidth = static_cast<int>(fWidth + 0.5f);
        const int nHeight = static_cast<int>(fHeight + 0.5f);
        const int nLayers = bBillboardPage ? 2 : 3;
        const bool bTextures = !bBillboardPage;
        const bool bAnyItems = (bTextures && !vTextures.empty()) || ((bBillboardPage || bMerged) && !vBillboards.empty());

        QImage image;
        std::unique_ptr<COffscreenTarget> pTarget;
        // The target stays null for a page without items or size; the layer loop below still runs
        // to report its steps.
        if (bAnyItems && nWidth > 0 && nHeight > 0)
        {
            image = QImage(nWidth, nHeight, QImage::Format_RGBA8888);
            pTarget = std::make_unique<COffscreenTarget>(context, image, nWidth, nHeight);
        }
        for (int nLayer = 0; nLayer < nLayers && !state.IsCancelled(); ++nLayer)
        {
            // The step is reported before the target is looked at, so the compile's count moves on
            // for layers that draw nothing too. A false answer skips just this layer; the loop
            // itself ends by the cancel flag.
            if (!state.ReportStepAndAdvance(kLayerStepText) || pTarget == nullptr || !pTarget->IsValid())
                continue;
            const std::array<float, 4> clear = ClearColor(atlas, nLayer);
            // On a merged page the billboard images join the diffuse and normal layers, while the
            // specular layer holds textures alone.
            const bool bDrawBillboards = bBillboardPage || (bMerged && nLayer < 2);
            SLayerDraw draw;
            pTarget->MakeCurrent();
            pTarget->BeginTile();
            do
            {
                // Each tile draws all the items again, so the record starts afresh and the last
                // tile's one speaks for the layer.
                draw = SLayerDraw();
                pTarget->ClearAccumulation();
                // The scissor test would confine glClear to its rectangle. Blending is off so that
                // an item's alpha is stored in the page instead of mixing its colour with the
                // background.
                glDisable(GL_SCISSOR_TEST);
                glDisable(GL_DEPTH_TEST);
                glDisable(GL_ALPHA_TEST);
                glDisable(GL_BLEND);
                glClearColor(clear[0], clear[1], clear[2], clear[3]);
                glClear(GL_COLOR_BUFFER_BIT);
                glEnable(GL_TEXTURE_2D);
                if (bTextures)
                    DrawTextureItems(vTextures, nLayer, bInvertGreen, packedSize, draw);
                if (bDrawBillboards)
                    DrawBillboardItems(vBillboards, nLayer, bInvertGreen, packedSize, draw);
            } while (pTarget->EndTile());
            glDisable(GL_TEXTURE_2D);
            if (!draw.m_bDrewAnything)
                continue;
            const std::string strSuffix = textures.GetPropertyByNumber(aeSuffix[nLayer])->GetString();
            // Layer 1 asks for the normal map format, the others for the format of role 0.
            const std::string strExtension =
                textures.GetFileExtension(nLayer == 1 ? CSettingsTextures::kRoleNormalMap : 0, true);
            const std::string strFile = strAtlasFolder + atlas.GetName() + (bBillboardPage ? "_Billboards" : "") + strSuffix +
                                        "." + strExtension;
            // The last argument is true only for an unmerged texture page on which no drawn
            // texture has an alpha channel; merged and billboard pages never claim to be opaque.
            QueueImageWrite(image, strFile, std::string(), nLayer, !draw.m_bAnyAlpha && !bMerged && !bBillboardPage);
        }
    }
    // Leaves the render context current for the caller, since a page's target may have been
    // current last.
    context.MakeCurrent();
}

// The copies of the textures that the atlas does not hold.

#include "atlas/gl/CopyTreeTextures.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "compile_state/CCompileState.h"
#include "gl/ZelGlClipQuad.h"
#include "gl/ZelGlTexture.h"
#include "images/CImageWriteQueue.h"
#include "render/gl/COffscreenTarget.h"
#include "render/gl/CRenderContext.h"
#include "render/gl/FragmentPrograms.h"
#include "settings/CSettingsTextures.h"
#include "settings/CSettingsTree.h"

#include <GL/glew.h>

#include <QImage>

#include <string>

namespace
{
const int kProgramInvertGreen = 2;

// These two layers share the green inversion and the normal map file format below; the other
// layers take neither.
bool IsNormalMapLayer(int nLayer)
{
    return nLayer == SCompilerMaterial::LAYER_NORMAL || nLayer == SCompilerMaterial::LAYER_DETAIL_NORMAL;
}

// The file name after the last separator, without its extension.
std::string BaseNameOf(const std::string& strPath)
{
    // Either kind of separator ends the folder and only the last dot starts the extension, so
    // "trees/oak\bark.old.tga" gives "bark.old".
    const size_t nSlash = strPath.find_last_of("/\\");
    std::string strName = nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
    const size_t nDot = strName.rfind('.');
    if (nDot != std::string::npos)
        strName.erase(nDot);
    return strName;
}

// Stops at the first pixel whose alpha is not 255; an image without pixels counts as opaque.
bool IsEveryPixelOpaque(const QImage& image)
{
    // The conversion fixes four bytes per pixel with alpha as the fourth, which the index 4 * x +
    // 3 below relies on.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < rgba.height(); ++y)
    {
        const uchar* pRow = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x)
        {
            if (pRow[4 * x + 3] != 255)
                return false;
        }
    }
    return true;
}
} // namespace

// Takes each chosen layer through the same stages: mark its path, load the texture if needed, draw
// it through an offscreen target into an image, then queue that image. The atlas folder must end
// with its separator, since the file name is appended to it directly.
void CopyTreeTextures(CSettingsTree& tree, CRenderContext& context, const CSettingsTextures& textures,
                      const std::string& strAtlasFolder, CCompileState& state)
{
    const bool bInvertGreen = textures.GetPropertyByNumber(CSettingsTextures::NORMAL_MAP_INVERT_GREEN)->GetBool();
    const std::string strText = std::string("Copying textures for tree \"") + tree.GetName() + "\"";

    for (SCompilerMaterial& material : tree.GetRecord().m_vMaterials)
    {
        for (int nLayer = 0; nLayer < SCompilerMaterial::LAYER_COUNT; ++nLayer)
        {
            // Asked before every layer, copied or not, so a cancel waits for one texture at most.
            if (state.IsCancelled() || !state.ReportProgress(-1, strText.c_str()))
                return;
            const std::string& strPath = material.m_astrLayerFiles[nLayer];
            const bool bCopied = material.HasFlag(SCompilerMaterial::kFlagUsed) && !strPath.empty() &&
                                 (material.HasFlag(SCompilerMaterial::kFlagCopy) ||
                                  nLayer == SCompilerMaterial::LAYER_DETAIL ||
                                  nLayer == SCompilerMaterial::LAYER_DETAIL_NORMAL);
            // The order matters: a path is marked only once its layer is known to be copied.
            // Marking first would let an unused material block a later one that needs the same
            // file.
            if (!bCopied || !state.MarkTextureHandled(strPath))
                continue;

            // Loading creates GL objects and needs the render context, while the previous layer's
            // target may have been made current since.
            context.MakeCurrent();
            ZelTexture& texture = material.m_aLayerTextures[nLayer];
            // A loaded texture is used as it is. Otherwise the state is asked before the loader,
            // so a file it turns down costs no attempt; both refusals end in the same report.
            if (!texture.IsLoaded() &&
                (!state.IsTextureWorthLoading(strPath, tree.GetName()) || !ZelLoadTexture(texture, strPath.c_str(), false)))
            {
                state.ReportMissingTexture(strPath, tree.GetName());
                continue;
            }
            float fWidth = static_cast<float>(texture.GetWidth());
            float fHeight = static_cast<float>(texture.GetHeight());
            textures.ApplySizeLimits(fWidth, fHeight, true);
            // Adding a half before the cast rounds to the nearest pixel: 340.6 becomes 341 instead
            // of 340.
            const int nWidth = static_cast<int>(fWidth + 0.5f);
            const int nHeight = static_cast<int>(fHeight + 0.5f);

            // Declared outside the block because the target draws into it: the image has to
            // outlive the target and is read after it is gone.
            QImage image(nWidth, nHeight, QImage::Format_RGBA8888);
            {
                COffscreenTarget target(context, image, nWidth, nHeight);
                if (!target.IsValid())
                    continue;
                target.MakeCurrent();
                // White leaves the texels unchanged, and with blending and the tests off their
                // alpha is stored in the image rather than used up in drawing.
                glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
                glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
                glDisable(GL_BLEND);
                glDisable(GL_ALPHA_TEST);
                glDisable(GL_DEPTH_TEST);
                glEnable(GL_TEXTURE_2D);
                if (GLEW_ARB_multisample)
                {
                    glDisable(GL_MULTISAMPLE_ARB);
                    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE_ARB);
                }
                ZelBindTexture(texture);
                // Two inversions cancel out: the green channel is inverted when just one of the
                // texture setting and the material's flag asks for it.
                if (IsNormalMapLayer(nLayer) &&
                    bInvertGreen != material.HasFlag(SCompilerMaterial::kFlagInvertGreenChannel))
                    UseFragmentProgram(kProgramInvertGreen);
                else
                    DisableFragmentProgram();
                // The target may need several passes, so the body clears and draws the whole
                // picture again until EndTile answers false.
                target.BeginTile();
                do
                {
                    glClear(GL_COLOR_BUFFER_BIT);
                    DrawTexturedClipQuad();
                } while (target.EndTile());
                DisableFragmentProgram();
                glBindTexture(GL_TEXTURE_2D, 0);
                glDisable(GL_TEXTURE_2D);
            }
            // The scan is needed only for a texture with an alpha channel, which may still be 255
            // throughout.
            const bool bOpaque = !texture.HasAlpha() || IsEveryPixelOpaque(image);
            const std::string strDestination =
                strAtlasFolder + BaseNameOf(strPath) + "." +
                textures.GetFileExtension(IsNormalMapLayer(nLayer) ? CSettingsTextures::kRoleNormalMap : 0, false);
            QueueImageWrite(image, strDestination, strPath, nLayer, bOpaque);
        }
    }
    // Leaves the render context current for the caller, as a target may have been the last one
    // made current.
    context.MakeCurrent();
}

#include "nodes/gl/GlGeneratorIconBinder.h"

#include "HostPaths.h"
#include "assets/gl/GlAssetTextureBackend.h"
#include "ZelTexture.h"
#include "gl/ZelGlTexture.h"

#include <GL/glew.h>

#include <map>
#include <string>

namespace
{
struct Icon
{
    ZelTexture m_texture;
    // The image did not load: it is not read (nor reported) again.
    bool m_bMissing = false;
};

// Class-wide and never destroyed: the textures are entered in the process's
// texture cache, which may be gone before any static destructor of ours runs.
std::map<std::string, Icon>& Icons()
{
    static auto* s_pIcons = new std::map<std::string, Icon>();
    return *s_pIcons;
}
} // namespace

bool GlGeneratorIconBinder::BindIcon(HostPaths& paths, const char* pRelativePath)
{
    if (pRelativePath == nullptr)
        return false;
    auto [it, bNew] = Icons().try_emplace(pRelativePath);
    Icon& icon = it->second;
    if (icon.m_bMissing)
        return false;
    if (bNew || !icon.m_texture.IsLoaded())
    {
        const std::string strPath = paths.GetAppDirectory() + pRelativePath;
        // A missing image is reported once, when first asked for.
        if (!ZelLoadTexture(icon.m_texture, strPath.c_str(), bNew))
        {
            icon.m_bMissing = true;
            return false;
        }
    }
    return ZelBindTexture(icon.m_texture);
}

void GlGeneratorIconBinder::BindDefaultIcon()
{
    // Made once in the shared context and kept, as the loaded icons are.
    static GLuint s_uiDefault = 0;
    if (s_uiDefault == 0)
        s_uiDefault = GlAssetTextureBackend().CreateSolidTexture(0xFFFFFFFFu);
    glBindTexture(GL_TEXTURE_2D, s_uiDefault);
}

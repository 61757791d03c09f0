#include "nodes/gl/GlGeneratorIconBinder.h"

#include "ZelSysApp.h"
#include "gl/ZelGlTexture.h"

bool GlGeneratorIconBinder::BindIcon(const char* pRelativePath)
{
    if (pRelativePath == nullptr)
        return false;
    auto [it, bNew] = m_textures.try_emplace(pRelativePath);
    if (bNew || !it->second.IsLoaded())
    {
        ZelSysApp* pApp = ZelSysApp::Instance();
        const std::string strPath = (pApp != nullptr ? pApp->GetAppDirectory() : std::string()) + pRelativePath;
        // A missing image is reported once, when first asked for.
        if (!ZelLoadTexture(it->second, strPath.c_str(), bNew))
            return false;
    }
    return ZelBindTexture(it->second);
}

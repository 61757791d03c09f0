#pragma once

#include "ZelTexture.h"
#include "nodes/GeneratorIconBinder.h"

#include <map>
#include <string>

// The OpenGL implementation of the generator icons: one texture per path,
// loaded from the application directory on first use and kept for the
// binder's life (the program's run).
class GlGeneratorIconBinder : public GeneratorIconBinder
{
public:
    bool BindIcon(const char* pRelativePath) override;

private:
    std::map<std::string, ZelTexture> m_textures;
};

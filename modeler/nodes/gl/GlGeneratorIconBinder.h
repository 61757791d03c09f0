#pragma once

#include "node/GeneratorIconBinder.h"

// The OpenGL implementation of the generator icons: one texture per path,
// loaded from the application directory on first use and kept for the
// program's run.
class GlGeneratorIconBinder : public GeneratorIconBinder
{
public:
    bool BindIcon(HostPaths& paths, const char* pRelativePath) override;
    void BindDefaultIcon() override;
};

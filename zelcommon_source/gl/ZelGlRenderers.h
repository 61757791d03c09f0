#pragma once

#include "gl/ZelGlLightRenderer.h"

// Installs every renderer of the framework's GL library, process-wide
// instances behind the GL-free interfaces: geometry buffers, display objects,
// grids, the scene light (compiling its indicator models with modelLoader)
// and the view host. The programs call it once their GL context exists; a
// second call installs the same instances again with the new loader.
void InstallZelGlRenderers(ZelGlLightRenderer::ModelListLoader modelLoader = nullptr);

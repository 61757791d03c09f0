#pragma once

// Installs every renderer of the Modeler's GL library, process-wide instances
// behind the GL-free interfaces: render batches and the nodes' own drawing,
// and the readers through which drawn objects read the view's render context.
// The framework's renderers come from InstallZelGlRenderers
// (gl/ZelGlRenderers.h); the Modeler calls both once its GL context exists.
void InstallModelerGlRenderers();

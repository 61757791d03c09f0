#pragma once

// Binds the texture that shows a generator in the generation editor. The
// path is relative to the application directory of the host paths handed
// in ("/../app_data/..."). The GL library implements it (GlGeneratorIconBinder, installed by
// InstallModelerGlRenderers): each image is loaded on first use and kept
// for the program's run.
class HostPaths;

class GeneratorIconBinder
{
public:
    virtual ~GeneratorIconBinder();
    // False when the image could not be loaded (nothing is bound then).
    virtual bool BindIcon(HostPaths& paths, const char* pRelativePath) = 0;
    // Binds the default icon, a 4 x 4 white texture made on first use.
    virtual void BindDefaultIcon() = 0;

    // The icon of the path, or the default icon when its image cannot be
    // loaded, so a missing file leaves no stale texture bound.
    void BindIconOrDefault(HostPaths& paths, const char* pRelativePath);

    static void Install(GeneratorIconBinder* pBinder);
    // The installed binder, or null.
    static GeneratorIconBinder* Get();
    // The installed binder for drawing; null, reported once, when none is.
    static GeneratorIconBinder* ForDrawing();
};

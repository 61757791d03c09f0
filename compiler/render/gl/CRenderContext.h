#pragma once

#include <memory>
#include <string>

class COffscreenSurfaceCache;
class QOffscreenSurface;
class QOpenGLContext;

// The GL context every off-screen render of the compile uses: a
// compatibility-profile context on a hidden off-screen surface, sharing its
// textures and programs with every context of the application through Qt's
// global share context (so the atlas view sees what the compile loads), with
// GLEW initialised on it. It owns the cached surfaces the off-screen targets
// draw into. Needs the Qt application object; GUI thread only.
class CRenderContext
{
public:
    CRenderContext();
    // Deletes the cached surfaces with the context current.
    ~CRenderContext();

    CRenderContext(const CRenderContext&) = delete;
    CRenderContext& operator=(const CRenderContext&) = delete;

    // False when no context could be made current or GLEW failed; GetError
    // says why.
    bool IsValid() const { return m_bValid; }
    const std::string& GetError() const { return m_strError; }

    // Makes the context current with its own (default) framebuffer bound.
    bool MakeCurrent();
    void DoneCurrent();
    // Binds the context's default framebuffer on the current context.
    void BindDefaultFramebuffer();

    QOpenGLContext* GetContext() const { return m_pContext.get(); }
    COffscreenSurfaceCache& GetSurfaces() { return *m_pSurfaces; }

private:
    bool m_bValid = false;
    std::string m_strError;
    std::unique_ptr<QOffscreenSurface> m_pSurface;
    std::unique_ptr<QOpenGLContext> m_pContext;
    std::unique_ptr<COffscreenSurfaceCache> m_pSurfaces;
};

#pragma once

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;

// The context and surface of off-screen shots, made on first use and sharing
// objects with the application's contexts (with pFallbackShare when there is
// no application-wide one). Once making them failed it is not tried again.
class ShotContext
{
public:
    ShotContext();
    ~ShotContext();

    ShotContext(const ShotContext&) = delete;
    ShotContext& operator=(const ShotContext&) = delete;

    // False when no context can be made or made current.
    bool MakeCurrent(QOpenGLContext* pFallbackShare);
    void Release();

private:
    std::unique_ptr<QOffscreenSurface> m_pSurface;
    std::unique_ptr<QOpenGLContext> m_pContext;
    bool m_bFailed = false;
};

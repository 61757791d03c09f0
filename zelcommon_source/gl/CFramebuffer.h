#pragma once

// A GL framebuffer object with one square or rectangular colour texture and,
// optionally, a combined 24-bit depth and 8-bit stencil buffer. Created and
// deleted with its GL context current (the render context deletes its
// framebuffers before it goes).
class CFramebuffer
{
public:
    enum EColorFormat
    {
        COLOR_RGBA8,
        COLOR_RGBA32F
    };

    CFramebuffer() = default;
    ~CFramebuffer();

    CFramebuffer(const CFramebuffer&) = delete;
    CFramebuffer& operator=(const CFramebuffer&) = delete;

    // False (nothing kept) when the driver refuses the size or the format, or
    // the framebuffer is not complete.
    bool Create(int nWidth, int nHeight, EColorFormat eFormat, bool bDepthStencil);
    void Delete();
    // Forgets the GL objects without deleting them: they go with a context
    // that can no longer be made current.
    void Abandon();

    bool IsValid() const { return m_uiFramebuffer != 0; }
    // Binds it for drawing and reading.
    void Bind() const;
    unsigned int GetFramebufferId() const { return m_uiFramebuffer; }
    unsigned int GetColorTexture() const { return m_uiColorTexture; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

private:
    unsigned int m_uiFramebuffer = 0;
    unsigned int m_uiColorTexture = 0;
    unsigned int m_uiDepthStencil = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

#pragma once

#include "ZelRgba.h"

#include <cstdint>
#include <string>

// The GL calls a view host and the views' own objects make outside scene
// drawing. The GL library implements it (ZelGlViewRenderer) and the host
// installs it once its GL context exists; until then these calls do nothing.
class ZelViewRenderer
{
public:
    virtual ~ZelViewRenderer();

    // Initialises the GL extension loader on the current context; false with
    // the loader's message when it fails.
    virtual bool InitializeExtensions(std::string& strError) = 0;
    // The viewport and scissor box through the global viewport offset.
    virtual void SetViewport(int x, int y, int nWidth, int nHeight) = 0;
    // Clear colour, clear with the GL buffer bits, then the scissor test off.
    virtual void ClearFrame(const ZelRgba& color, uint32_t uiMask) = 0;
    // The current GL colour.
    virtual void SetCurrentColor(const ZelRgba& color) = 0;

    // Whether InitializeExtensions has succeeded through this renderer; the
    // loader is initialised once per process, so hosts ask only until then.
    bool ExtensionsReady() const { return m_bExtensionsReady; }
    void SetExtensionsReady(bool bReady) { m_bExtensionsReady = bReady; }

    static void Install(ZelViewRenderer* pRenderer);
    static ZelViewRenderer* Get();

private:
    bool m_bExtensionsReady = false;
};

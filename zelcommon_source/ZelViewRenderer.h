#pragma once

#include "ZelRgba.h"

#include <cstdint>
#include <string>

// The GL side of a view host: extension loading, the viewport and the frame
// clear. The GL library implements it (ZelGlViewRenderer, installed by
// InstallZelGlRenderers once the GL context exists); until then a host paints
// only the view's own drawing and reports the missing renderer once.
class ZelViewRenderer
{
public:
    virtual ~ZelViewRenderer();

    // Initialises the GL extension loader on the current context; false with
    // the loader's message when it fails.
    virtual bool InitializeExtensions(std::string& strError) = 0;
    // The start of one paint pass of a view.
    struct FrameStart
    {
        // The viewport and scissor box, set through the global viewport offset.
        int m_nX = 0;
        int m_nY = 0;
        int m_nWidth = 0;
        int m_nHeight = 0;
        // With m_bClear: clear colour, clear with the GL buffer bits in
        // m_uiClearMask, then the scissor test off.
        bool m_bClear = true;
        ZelRgba m_clearColor;
        uint32_t m_uiClearMask = 0;
    };

    virtual void StartFrame(const FrameStart& frame) = 0;

    // Whether InitializeExtensions has succeeded through this renderer; the
    // loader is initialised once per process, so hosts ask only until then.
    bool ExtensionsReady() const { return m_bExtensionsReady; }
    void SetExtensionsReady(bool bReady) { m_bExtensionsReady = bReady; }

    static void Install(ZelViewRenderer* pRenderer);
    // The installed renderer, or null.
    static ZelViewRenderer* Get();
    // The installed renderer for drawing; null, reported once, when none is.
    static ZelViewRenderer* ForDrawing();

private:
    bool m_bExtensionsReady = false;
};

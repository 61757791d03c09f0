#pragma once

// The rendering state of a tree window that the application reads and sets
// between frames; the window's draw acts on it.
class CTreeWindowRenderState
{
public:
    // The window's own settings are selected (the property bar shows them).
    bool m_bWindowSelected = false;
    // "General Rendering:Conserve graphics card memory".
    bool m_bConserveGraphicsMemory = false;
    bool m_bExtrasShown = false;
    // The helper-object size factor.
    float m_fHelperScale = 1.0f;
    // Requests for the next draw: one more pass, a full draw, a refresh of
    // the manipulators and one of the display system after it.
    bool m_bAnotherPassRequested = false;
    bool m_bManipulatorRefreshRequested = false;
    bool m_bFullDrawRequested = false;
    bool m_bDisplayRefreshRequested = false;
    // After a rendering failure the window draws without geometry buffers
    // and without its cached batches.
    bool m_bGeometryBuffersOff = false;
    bool m_bBatchCacheOff = false;
    // A screenshot is being rendered: guides and helpers stay out of it.
    bool m_bRenderingScreenshot = false;
};

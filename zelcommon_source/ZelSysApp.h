#pragma once

#include "CInputState.h"
#include "HostConsole.h"
#include "HostInput.h"
#include "HostPaths.h"
#include "HostProgress.h"
#include "HostRefreshRequests.h"
#include "HostRunState.h"
#include "HostUndoSink.h"
#include "ZelGuid.h"

#include <cstdint>
#include <string>
#include <vector>

class HostServices;

// The one door from the framework, the nodes and every other subsystem to the
// host program. Exactly one object of a subclass exists per program; it
// registers itself as the global instance when it is built. It serves the
// roles every program has (console, undo, refresh requests, paths, progress
// and cursor, run state, input, identifiers, files and images), each request
// answered by the program; what only a program with tree models has (tree
// windows, the generation editor, asset panes, questions about node edits)
// is reached through GetTreeModelHost, null in a program without them.
//
// Request operations (recompute, redraw, refresh) and PrintConsole may be
// called from OpenMP workers; a host only records such requests and serialises
// its console. Everything else is meant for the GUI thread.
class ZelSysApp : public virtual HostConsole,
                  public virtual HostUndoSink,
                  public virtual HostRefreshRequests,
                  public virtual HostPaths,
                  public virtual HostProgress,
                  public virtual HostRunState,
                  public virtual HostInput
{
public:
    ZelSysApp();
    virtual ~ZelSysApp();

    ZelSysApp(const ZelSysApp&) = delete;
    ZelSysApp& operator=(const ZelSysApp&) = delete;

    // The registered application, or null before the first one is built.
    static ZelSysApp* Instance();
    // The registered application's tree-model host, or null (no application,
    // or a program without tree models).
    static HostServices* TreeModelHost();

    // The services of the program's tree models and their windows; null in a
    // program that has none.
    virtual HostServices* GetTreeModelHost() = 0;

    // A new random 128-bit identifier, different on every call.
    virtual ZelGuid NewGuid() = 0;
    virtual bool CopyFile(const char* pSource, const char* pDestination) = 0;
    // Decodes an image file into a new pixel buffer (new[]; the caller owns
    // it): rows bottom first, B, G, R (and A) per pixel. bPadRows widens the
    // image until a row is a multiple of 16 bytes.
    virtual bool LoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                           unsigned char*& pPixels) = 0;
    // A resampled copy (new[]; the caller owns it) of a pixel buffer of the
    // layout above; the input is not released.
    virtual unsigned char* ScaleImage(int nWidth, int nHeight, int nChannels, const unsigned char* pPixels,
                                      int nNewWidth, int nNewHeight) = 0;

    // The process-wide keys, modifiers and buttons that the view widgets feed
    // from their Qt events.
    static CInputState& GetInputState();

protected:
    // Makes this object the global instance when none is registered; a second
    // registration is reported through the registered one and refused.
    bool Register();
    // Clears the global instance when it is this object (the destructor does
    // this too, so no caller is left with a destroyed application).
    void Unregister();
};

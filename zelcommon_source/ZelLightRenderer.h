#pragma once

#include <string>

class ZelLight;
struct ZelLightGlSettings;
struct ZelLightResources;
struct ZelLightView;

// The GL side of the scene light. The GL library implements it
// (ZelGlLightRenderer, installed by InstallZelGlRenderers once the GL context
// exists); until then lights load, set up and draw nothing, and drawing
// reports that once.
class ZelLightRenderer
{
public:
    virtual ~ZelLightRenderer();

    // Loads the texture, the four model lists and the label; frees earlier ones first.
    virtual void LoadResources(ZelLightResources& resources, const std::string& strAppDirectory) = 0;
    // Deletes the model lists and drops the texture and label.
    virtual void FreeResources(ZelLightResources& resources) = 0;
    // Sets up one free fixed-function light slot (none when all eight are busy).
    virtual void ApplyToGL(const ZelLightGlSettings& settings) = 0;
    // Switches shaders off, draws the gizmo when asked with the enable state
    // saved and restored, then applies the light.
    virtual void Draw(ZelLight& light, const ZelLightView& view, bool bDrawGizmo) = 0;
    // The orientation gizmo in a 65-pixel square at the viewport's top right.
    virtual void DrawGizmo(ZelLight& light, const ZelLightView& view) = 0;

    static void Install(ZelLightRenderer* pRenderer);
    // The installed renderer, or null.
    static ZelLightRenderer* Get();
    // The installed renderer for drawing; null, reported once, when none is.
    static ZelLightRenderer* ForDrawing();
};

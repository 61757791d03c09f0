#pragma once

#include <string>

class ZelLight;
struct ZelLightGlSettings;
struct ZelLightResources;
struct ZelLightView;

// The GL side of the scene light. The GL library implements it
// (ZelGlLightRenderer) and the host installs it once its GL context exists;
// until then lights set up and draw nothing.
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
    static ZelLightRenderer* Get();
};

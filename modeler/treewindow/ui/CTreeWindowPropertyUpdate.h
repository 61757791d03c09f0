#pragma once

#include <string>

class C3dDisplaySystem;
class CTreeDocument;
class CTreeWindowShadows;
class TreeWindowSettings;
class CTreeWindowCameras;
class TreeWindowCommandHost;

// How the tree window's properties take effect: the update steps in their
// fixed order (view, display, model, viewports), the editability rules they
// bring, and the two action properties.
class CTreeWindowPropertyUpdate
{
public:
    CTreeWindowPropertyUpdate(CTreeDocument& document, C3dDisplaySystem& display, const TreeWindowSettings& settings,
                              CTreeWindowShadows& shadows, CTreeWindowCameras& cameras, TreeWindowCommandHost& host);

    // Every property that changed since the last update takes effect.
    void Update();
    // The action property in the slot: clip planes now, or the viewport reset.
    void DoAction(int nSlot);

private:
    // The update steps in their fixed order, in four groups.
    void ApplyViewSteps(bool bLoading);
    void ApplyDisplaySteps(bool bLoading);
    void ApplyModelSteps();
    void ApplyViewportSteps();
    void ApplyViewportReset();
    // The path in the property with forward slashes, stored back when it had others.
    std::string NormalizedPath(int nSlot);
    void ApplyBackgroundImage();

    CTreeDocument& m_document;
    C3dDisplaySystem& m_display;
    const TreeWindowSettings& m_settings;
    CTreeWindowShadows& m_shadows;
    CTreeWindowCameras& m_cameras;
    TreeWindowCommandHost& m_host;
};

#pragma once

#include <vector>

class Zel3dCamera;
class ZelProperty;
class ZelPropertyContainer;

// What model code asks of the host's tree windows and their views.
class HostTreeWindowRequests
{
public:
    virtual ~HostTreeWindowRequests() = default;
    // The active tree window refreshes its toolbar (edit modes, manipulators) soon.
    virtual void RequestTreeWindowRefresh() = 0;
    // The active tree window draws one more pass.
    virtual void RequestAnotherPass() = 0;
    // The active tree window draws its next frame in full.
    virtual void InvalidateTreeWindow() = 0;
    // The active tree window refreshes its manipulators at its next draw.
    virtual void RequestManipulatorRefresh() = 0;
    // The active tree window shows its extras.
    virtual bool AreExtrasShown() = 0;
    // The model's render mode changed; the active view refreshes after its next draw.
    virtual void NotifyRenderModeChanged() = 0;
    // A node's position, rotation or size edit changed.
    virtual void NotifyNodeEdited(float fValue) = 0;
    // After an interactive lower-quality redraw, schedule the return to full quality.
    virtual void StartDegradationRecovery() = 0;
    // Deselects everything, selects the tree window's own settings and shows
    // the property bar.
    virtual void ShowWindowProperties() = 0;
    // Asks for a new name for the selected objects (one undo step).
    virtual void RenameSelected() = 0;
    // Shows the global properties; OpenPropertyGroup then unfolds one group.
    virtual void ShowGlobalProperties() = 0;
    virtual void OpenPropertyGroup(const char* pName) = 0;
    // Whether the property bar shows sliders beside numeric fields; the
    // toggle flips it and rebuilds the bar.
    virtual bool AreSlidersShown() = 0;
    virtual void ToggleSliders() = 0;
    // Height of the 3D view's size indicator; drawn only when above 0.
    virtual float GetOverlaySize() = 0;
    // A tree window without a background image shows the gradient background.
    virtual bool IsGradientBackground() = 0;
    // How the wind fan is shown: 0 always, 1 when wind is on, 2 never.
    virtual int GetWindDisplayMode() = 0;
    virtual void SetWindDisplayMode(int nMode) = 0;
    // The scene cameras the views may look through.
    virtual void GetSceneCameras(std::vector<Zel3dCamera*>& cameras) = 0;
    // A curve property (type 22) in the container, flagged as a table cell,
    // with the default linear curve; null when the container is not a generator.
    virtual ZelProperty* CreateCurveProperty(ZelPropertyContainer* pContainer, const char* pName,
                                             bool bPersistent) = 0;
};

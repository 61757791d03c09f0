#pragma once

#include "import/FbxPreviewHolder.h"
#include "view/DemoCamera.h"

#include <string>
#include <vector>

class C3dDisplaySystem;
class CTreeWindowShell;
class TreeWindowSettings;
class ZelBase;
class ZelSandboxIcon;

// The cameras the tree window's viewports look through: the demo camera, the
// scene cameras the window holds while a viewport uses them, and the FBX
// file whose cameras can drive a viewport.
class CTreeWindowCameras
{
public:
    // holder: holds the viewports' scene cameras (their deletion is reported
    // to it) and reports a camera file that cannot be read.
    // pShell (may be null) hears when the camera file comes or goes.
    CTreeWindowCameras(C3dDisplaySystem& display, const TreeWindowSettings& settings, ZelSandboxIcon& holder,
                       CTreeWindowShell* pShell);
    ~CTreeWindowCameras();
    CTreeWindowCameras(const CTreeWindowCameras&) = delete;
    CTreeWindowCameras& operator=(const CTreeWindowCameras&) = delete;

    // Sets "Viewport:Layout" to the display system's and holds the scene
    // cameras the viewports look through.
    void SyncViewportCameras();
    void ReleaseViewportCameras();
    // The holder is being deleted: every hold ends, the list stays.
    void ReleaseForDelete();
    // A held camera was deleted: every hold of it ends.
    void ForgetDeleted(ZelBase* pObject);
    const std::vector<ZelBase*>& GetHeldCameras() const { return m_vHeldCameras; }
    // Loads the scene whose cameras can drive a viewport; an empty path drops it.
    void LoadCameraFbxFile(const std::string& strPath);
    FbxPreviewHolder& GetFbxCameraScene() { return m_pFbxCameraScene; }
    CDemoCamera& GetDemoCamera() { return m_cDemoCamera; }

private:
    C3dDisplaySystem& m_display;
    const TreeWindowSettings& m_settings;
    ZelSandboxIcon& m_holder;
    CTreeWindowShell* m_pShell;
    std::vector<ZelBase*> m_vHeldCameras;
    CDemoCamera m_cDemoCamera;
    FbxPreviewHolder m_pFbxCameraScene;
};

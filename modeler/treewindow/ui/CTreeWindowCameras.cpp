/*
 * Keeps the cameras shown in the viewports held by the window, and loads the FBX file whose first
 * camera can drive a view. The list of held cameras mirrors the holds taken through the holder:
 * each entry stands for one Hold, to be matched by one Release. Rebuilding the list from the
 * display system therefore releases the old entries first.
 */
#include "treewindow/ui/CTreeWindowCameras.h"

#include "import/CFbxScenePreview.h"
#include "shell/TreeWindowShell.h"
#include "treewindow/TreeWindowProperties.h"
#include "treewindow/TreeWindowSettings.h"
#include "view/ProjectionChoice.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/Projection.h"

#include "Zel3dCamera.h"
#include "ZelProperty.h"
#include "ZelSandboxIcon.h"

CTreeWindowCameras::CTreeWindowCameras(C3dDisplaySystem& display, const TreeWindowSettings& settings,
                                       ZelSandboxIcon& holder, CTreeWindowShell* pShell)
    : m_display(display), m_settings(settings), m_holder(holder), m_pShell(pShell)
{
}

CTreeWindowCameras::~CTreeWindowCameras()
{
    FbxPreviewDelete(m_pFbxCameraScene);
}

void CTreeWindowCameras::SyncViewportCameras()
{
    if (ZelProperty* pLayout = m_settings.GetWindowProperty(kTwLayout))
        pLayout->SetInt(m_display.GetLayout());
    ReleaseViewportCameras();
    for (int nSlot = 0; nSlot < CViewportLayout::SLOT_COUNT; ++nSlot)
    {
        CProjection* pProjection = m_display.GetProjection(nSlot);
        if (pProjection == nullptr || pProjection->GetType() == 0)
            continue;
        if (Zel3dCamera* pCamera = pProjection->GetCamera())
        {
            // A camera shown in two viewports is entered and held twice, so the matching release
            // must also run twice.
            m_vHeldCameras.push_back(pCamera);
            m_holder.Hold(pCamera);
        }
    }
}

void CTreeWindowCameras::ReleaseViewportCameras()
{
    for (ZelBase* pCamera : m_vHeldCameras)
        m_holder.Release(pCamera);
    m_vHeldCameras.clear();
}

void CTreeWindowCameras::ReleaseForDelete()
{
    for (ZelBase* pCamera : m_vHeldCameras)
        m_holder.Release(pCamera);
}

void CTreeWindowCameras::ForgetDeleted(ZelBase* pObject)
{
    // The loop goes on after a match, because the same camera can be listed more than once; erase
    // returns the next entry to visit.
    for (auto it = m_vHeldCameras.begin(); it != m_vHeldCameras.end();)
    {
        if (*it == pObject)
        {
            m_holder.Release(pObject);
            it = m_vHeldCameras.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

// The previous scene is deleted before the path is looked at, so an empty path just unloads it.
void CTreeWindowCameras::LoadCameraFbxFile(const std::string& strPath)
{
    FbxPreviewDelete(m_pFbxCameraScene);
    if (!strPath.empty())
    {
        FbxPreviewCreate(m_pFbxCameraScene, strPath.c_str());
        // A file that cannot be read leaves no scene and the viewports as they are.
        if (!m_pFbxCameraScene || !m_pFbxCameraScene->LoadFile())
        {
            m_holder.PrintError("Failed to load '%s'\n", strPath.c_str());
            FbxPreviewDelete(m_pFbxCameraScene);
        }
        else
        {
            CFbxScenePreview& scene = *m_pFbxCameraScene;
            if (scene.GetCameraNodeCount() > 0)
            {
                const std::string strCamera = scene.GetCameraNodeName(0);
                scene.SetCurrentCamera(strCamera.c_str());
                m_display.SetCurrentProjectionType(PROJECTION_FBX_CAMERA, &m_cDemoCamera, strCamera.c_str());
                if (scene.GetAnimStackCount() > 0)
                    scene.SetCurrentAnimStack(0);
            }
        }
    }
    // Runs on every path, failure and unloading included, since the old scene is gone in each
    // case.
    if (m_pShell != nullptr)
        m_pShell->RefreshTimeline();
}

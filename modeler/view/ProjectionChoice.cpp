/*
 * Decides what a request for a projection type does to a viewport without touching the viewport:
 * the caller carries out the returned ProjectionChoice. m_bReplace has to be read first, because
 * an unknown type comes back in m_nType with m_bReplace still false.
 */
#include "view/ProjectionChoice.h"

bool IsProjectionType(int nType)
{
    return nType >= PROJECTION_PERSPECTIVE && nType < PROJECTION_TYPE_COUNT;
}

ProjectionChoice ChooseProjection(int nRequested, int nCurrentType, Zel3dCamera* pCamera,
                                  const std::vector<Zel3dCamera*>& sceneCameras)
{
    ProjectionChoice choice;
    choice.m_nType = nRequested;
    // Camera views are rebuilt even on their own type: the camera may differ.
    if (nRequested == nCurrentType && nRequested != PROJECTION_SCENE_CAMERA && nRequested != PROJECTION_FBX_CAMERA)
        return choice;
    switch (nRequested)
    {
    case PROJECTION_PERSPECTIVE:
        choice.m_bReplace = true;
        choice.m_eFraming = ProjectionChoice::FRAME_SELECTION_OR_ALL;
        break;
    case PROJECTION_XY_PLANE:
    case PROJECTION_XZ_PLANE:
    case PROJECTION_YZ_PLANE:
    case PROJECTION_FBX_CAMERA:
        choice.m_bReplace = true;
        break;
    case PROJECTION_SCENE_CAMERA:
        if (pCamera != nullptr)
        {
            choice.m_bReplace = true;
            choice.m_pCamera = pCamera;
        }
        else if (sceneCameras.empty())
        {
            // A viewport already in perspective keeps its projection here but is still given
            // FRAME_ALL; one in any other type is replaced as well.
            choice.m_bReplace = nCurrentType != PROJECTION_PERSPECTIVE;
            choice.m_nType = PROJECTION_PERSPECTIVE;
            choice.m_eFraming = ProjectionChoice::FRAME_ALL;
        }
        else if (nCurrentType != PROJECTION_SCENE_CAMERA)
        {
            // Reached only without a given camera. A viewport that already shows a scene camera
            // skips this branch and so keeps the view it has.
            choice.m_bReplace = true;
            choice.m_pCamera = sceneCameras.front();
        }
        break;
    default:
        break;
    }
    return choice;
}

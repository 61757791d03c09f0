#pragma once

#include <vector>

class Zel3dCamera;

// The projection types of a viewport, as its projection's GetType answers.
enum ProjectionType
{
    PROJECTION_PERSPECTIVE = 0,
    PROJECTION_XY_PLANE = 1,
    PROJECTION_XZ_PLANE = 2,
    PROJECTION_YZ_PLANE = 3,
    PROJECTION_SCENE_CAMERA = 4,
    PROJECTION_FBX_CAMERA = 5,
    PROJECTION_TYPE_COUNT = 6
};

bool IsProjectionType(int nType);

// What asking the current viewport for a projection type does to it.
struct ProjectionChoice
{
    enum Framing
    {
        FRAME_NONE = 0,
        // The selection when objects are selected, else everything.
        FRAME_SELECTION_OR_ALL = 1,
        FRAME_ALL = 2
    };

    // False: the viewport keeps its projection.
    bool m_bReplace = false;
    int m_nType = PROJECTION_PERSPECTIVE;
    // The scene camera a new scene-camera view looks through.
    Zel3dCamera* m_pCamera = nullptr;
    int m_eFraming = FRAME_NONE;
};

// The choice for the requested type on a viewport showing the current type.
// A scene-camera view asked for without a camera takes the first of the
// scene's cameras (read only in that case), or falls back to a perspective
// view framed on everything when there is none.
ProjectionChoice ChooseProjection(int nRequested, int nCurrentType, Zel3dCamera* pCamera,
                                  const std::vector<Zel3dCamera*>& sceneCameras);

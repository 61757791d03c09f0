#pragma once

#include "ZelMatrix4.h"

// How the shot maker looks at its subject: the zoom (half the width of the
// orthographic view in model units) and the view matrix. The simplify tool
// keeps one per shot and hands it back.
struct ShotViewState
{
    float m_fZoom = 1.0f;
    ZelMatrix4 m_mView;
    bool m_bViewIdentity = true;
};

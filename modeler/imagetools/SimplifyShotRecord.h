#pragma once

#include "assets/SMeshAsset.h"
#include "geometry/CutoutSettings.h"
#include "imagetools/ShotViewState.h"

// One shot of the simplify tool: the view, the node of the source generator
// it shows, whether a cutout mesh is made for it, the cutout settings and the
// mesh last fitted to its view (positions relative to the bottom centre).
struct SimplifyShotRecord
{
    ShotViewState m_view;
    int m_nSourceNode = 0;
    bool m_bGenerateMesh = true;
    CutoutSettings m_settings;
    SMeshAsset m_cutoutMesh;
};

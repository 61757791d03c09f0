#pragma once

#include "ZelRgba.h"
#include "ZelVector3.h"

#include <vector>

class ForceMaterialPainter;
class NodeSkin;

// One frame of a force's drawing worked out without GL: what the renderer
// draws, in which colours and where. CForceObject::PrepareDrawing fills it.
struct ForceDrawing
{
    bool bMesh = false;
    bool bPicking = false;
    int nRenderMode = 0;
    // GL state of the whole drawing.
    bool bBlend = true;
    bool bAlphaTest = true;
    float afLocal[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float afView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A non-mesh force is drawn scaled by this, with back faces culled.
    float fModelScale = 1.0f;
    bool bTexturingOff = false;

    // The indicator model, drawn on top, scaled on each axis.
    bool bIndicator = false;
    ZelVector3 vIndicatorScale{1.0f, 1.0f, 1.0f};
    ZelRgba indicatorColor;

    // The force model of a non-mesh force, lit.
    bool bForceModel = false;
    ZelRgba modelAmbient;
    ZelRgba modelDiffuse;
    bool bModelColor = false; // the GL colour too
    ZelRgba modelColor;

    // A mesh force's current LOD piece.
    const NodeSkin* pMeshSkin = nullptr;
    int nMaterialId = 0;
    bool bCollection = false;
    float fCollectionScale = 1.0f;
    bool bOnTop = false;
    bool bMeshShaded = false; // no material: painted in meshColor
    ZelRgba meshColor;
    bool bMeshOutline = false; // an outline over a material mesh
    ZelRgba outlineColor;
    bool bSelectionOutline = false;
    bool bPlainSelectionOutline = false; // outline mode 2
    bool bEmphasis = false;
    ZelRgba emphasisColor;
    bool bSelectedCollectionOutline = false;
    // Set while the model draws with shaders: the piece painters draw
    // through it, else the skin is painted fixed-function.
    ForceMaterialPainter* pMaterialPainter = nullptr;

    // Attenuation: circles in the screen plane around vPosition, or the
    // mesh's normal lines (x, y, z, alpha per vertex, two per line).
    bool bAttenuationCircles = false;
    float fFalloffEnd = 0.0f;
    int nEndSegments = 0;
    float fFalloffStart = 0.0f;
    int nStartSegments = 0; // 0: no inner circle
    ZelVector3 vPosition;
    ZelVector3 vRight{1.0f, 0.0f, 0.0f};
    ZelVector3 vUp{0.0f, 1.0f, 0.0f};
    ZelVector3 vBackward{0.0f, 0.0f, 1.0f};
    bool bMeshAttenuationLines = false;
    std::vector<float> vAttenuationLines;
    bool bCollectionInModelSpace = false; // the view matrix is loaded first

    bool bPositionPoint = false;
};

// The vertex count of an attenuation circle: 20 per unit of radius, 24 to 400.
int AttenuationCircleSegments(float fRadius);

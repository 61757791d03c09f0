#pragma once

#include <string>

struct ForceDrawing;

// The GL side of force drawing. The GL library implements it
// (GlForceRenderer, installed by InstallModelerGlRenderers) once its GL
// context exists; until then forces draw nothing, and drawing reports that
// once.
class ForceRenderer
{
public:
    virtual ~ForceRenderer();

    // A model file compiled into a new display list (LoadModelDisplayList).
    virtual unsigned int LoadModel(const std::string& strPath) = 0;
    // Deletes a display list and zeroes the name; no GL call without a
    // current context.
    virtual void FreeList(unsigned int& uiList) = 0;
    // The whole drawing of a force; the attenuation list of a mesh force is
    // compiled anew into uiAttenuationList when the drawing has lines.
    virtual void Draw(const ForceDrawing& drawing, unsigned int uiModelList, unsigned int uiIndicatorList,
                      unsigned int& uiAttenuationList) = 0;
    // A selected, visible mesh force's vertex frames under its local matrix.
    virtual void DrawVertexFrames(const ForceDrawing& drawing, float fLength) = 0;

    static void Install(ForceRenderer* pRenderer);
    // The installed renderer, or null.
    static ForceRenderer* Get();
    // The installed renderer for drawing; null, reported once, when none is.
    static ForceRenderer* ForDrawing();
};

#pragma once

#include "forces/ForceRenderer.h"

// Fixed-function GL drawing of forces: models and indicators from display
// lists, meshes in immediate mode, attenuation circles and lines, the
// position point.
class GlForceRenderer : public ForceRenderer
{
public:
    unsigned int LoadModel(const std::string& strPath) override;
    void FreeList(unsigned int& uiList) override;
    void Draw(const ForceDrawing& drawing, unsigned int uiModelList, unsigned int uiIndicatorList,
              unsigned int& uiAttenuationList) override;
    void DrawVertexFrames(const ForceDrawing& drawing, float fLength) override;

private:
    void DrawIndicator(const ForceDrawing& drawing, unsigned int uiIndicatorList);
    void DrawForceModel(const ForceDrawing& drawing, unsigned int uiModelList);
    void DrawMesh(const ForceDrawing& drawing);
    void DrawAttenuation(const ForceDrawing& drawing, unsigned int& uiAttenuationList);
    void DrawPositionPoint(const ForceDrawing& drawing);
};

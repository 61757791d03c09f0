#pragma once

#include <string>

struct FanDrawing;
struct FanResources;

// The GL side of the wind object. The GL library implements it
// (GlFanRenderer, installed by InstallModelerGlRenderers) once its GL context
// exists; until then the fan loads and draws nothing, and drawing reports
// that once.
class FanRenderer
{
public:
    virtual ~FanRenderer();

    // The body and blade lists from the two models and the fan texture under
    // the application folder.
    virtual void LoadResources(FanResources& resources, const std::string& strAppDirectory) = 0;
    // Frees every GL object of the resources and zeroes their names; makes
    // no GL call when no context is current.
    virtual void FreeResources(FanResources& resources) = 0;
    // The nSize x nSize wind noise texture into resources.uiNoiseTexture.
    virtual void CreateNoiseTexture(FanResources& resources, int nSize) = 0;
    // Shaders off, the enable state saved, multisampling on and alpha to
    // coverage off, texturing and blending on; the indicator when asked; the
    // enable state restored.
    virtual void Draw(const FanDrawing& drawing, const FanResources& resources) = 0;
    // The fan in its corner viewport, turned with the wind direction.
    virtual void DrawIndicator(const FanDrawing& drawing, const FanResources& resources) = 0;

    static void Install(FanRenderer* pRenderer);
    // The installed renderer, or null.
    static FanRenderer* Get();
    // The installed renderer for drawing; null, reported once, when none is.
    static FanRenderer* ForDrawing();
};

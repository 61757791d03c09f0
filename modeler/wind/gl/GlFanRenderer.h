#pragma once

#include "wind/FanRenderer.h"

// Fixed-function GL drawing of the wind object: its models and texture, the
// corner indicator and the wind noise texture.
class GlFanRenderer : public FanRenderer
{
public:
    void LoadResources(FanResources& resources, const std::string& strAppDirectory) override;
    void FreeResources(FanResources& resources) override;
    void CreateNoiseTexture(FanResources& resources, int nSize) override;
    void Draw(const FanDrawing& drawing, const FanResources& resources) override;
    void DrawIndicator(const FanDrawing& drawing, const FanResources& resources) override;
};

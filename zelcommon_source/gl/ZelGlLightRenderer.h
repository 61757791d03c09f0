#pragma once

#include "ZelLightRenderer.h"

#include <cstdint>
#include <functional>
#include <string>

// Fixed-function GL drawing of the scene light: its GL light slot, its
// orientation gizmo and its resources. Needs a current compatibility-profile
// context with GLEW initialised.
class ZelGlLightRenderer : public ZelLightRenderer
{
public:
    // Compiles an indicator model file into a new display list and answers
    // it (on failure an empty new list, after reporting). The Modeler passes
    // its mesh loader's LoadModelDisplayList.
    using ModelListLoader = std::function<uint32_t(const std::string& strPath)>;

    // Without a loader every model becomes an empty list and
    // "<error>Failed to load model '%s'." is printed.
    explicit ZelGlLightRenderer(ModelListLoader loader = nullptr);

    void LoadResources(ZelLightResources& resources, const std::string& strAppDirectory) override;
    void FreeResources(ZelLightResources& resources) override;
    void ApplyToGL(const ZelLightGlSettings& settings) override;
    void Draw(ZelLight& light, const ZelLightView& view, bool bDrawGizmo) override;
    void DrawGizmo(ZelLight& light, const ZelLightView& view) override;

    // Side of the gizmo's square in pixels.
    static const int GIZMO_SIZE = 65;

private:
    uint32_t LoadModelList(const std::string& strPath);

    ModelListLoader m_loader;
};

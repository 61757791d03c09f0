#pragma once

#include "assets/MaterialStateRenderer.h"

// Material state on the current OpenGL context.
class GlMaterialStateRenderer : public MaterialStateRenderer
{
public:
    void ApplyBinding(const MaterialBinding& binding) override;
    void ApplyTextureBinding(const MaterialTextureBinding& binding) override;
};

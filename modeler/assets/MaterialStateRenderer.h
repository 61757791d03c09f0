#pragma once

struct MaterialBinding;
struct MaterialTextureBinding;

// The GL side of material binding: what the shader manager does not carry.
// The asset library decides, the renderer only sets state. The GL library
// implements it (GlMaterialStateRenderer, installed by
// InstallModelerGlRenderers); without one nothing of this is set.
class MaterialStateRenderer
{
public:
    virtual ~MaterialStateRenderer();

    // Face culling and the depth range of the binding; without shaders also
    // the fixed-function material (front and back), the current colour and
    // the five texture units, unit 0 active again afterwards (only unit 0
    // without multitexturing).
    virtual void ApplyBinding(const MaterialBinding& binding) = 0;
    // The shininess when the binding sets one, and the texture on the
    // current unit.
    virtual void ApplyTextureBinding(const MaterialTextureBinding& binding) = 0;

    static void Install(MaterialStateRenderer* pRenderer);
    // The installed renderer, or null.
    static MaterialStateRenderer* Get();
};

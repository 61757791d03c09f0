#pragma once

#include <cstdint>
#include <string>

struct SMaterialAsset;

// What binding a material's diffuse texture for a node's own drawing does,
// decided without GL: the texture on the current unit, the same name on
// shader unit 0, the shininess of an unknown material, the cleared highlight
// register and the console message. CAssets applies it.
struct MaterialTextureBinding
{
    struct Inputs
    {
        int m_nMaterialId = 0;
        // Null: the id names no material of the library.
        const SMaterialAsset* m_pMaterial = nullptr;
        uint32_t m_uiColorFallback = 0;
        bool m_bShaders = false;
        uint32_t m_uiDrawFlags = 0;
    };

    static MaterialTextureBinding Decide(const Inputs& inputs);

    // Bound to GL_TEXTURE_2D on the current unit.
    uint32_t m_uiTexture = 0;
    // The same name on unit 0 through the shader manager.
    bool m_bShaderUnit = false;
    // Register 35 := (0, 0, 0, 1).
    bool m_bClearHighlight = false;
    bool m_bShininess = false;
    float m_fShininess = 0.0f;
    // Printed on the console when not empty.
    std::string m_strMessage;
};

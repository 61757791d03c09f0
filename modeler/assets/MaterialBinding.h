#pragma once

#include <cstdint>
#include <string>

struct SColorSetAsset;
struct SMaterialAsset;

// Everything binding a material for batch drawing does, decided without GL
// from the material, the colour set its lighting comes from and the drawing
// state: the five texture units, face culling, the shader registers or the
// fixed-function material, the depth range, the colour handed back and the
// console message. CAssets applies it (registers and shader units through
// the shader manager, the rest through MaterialStateRenderer).
struct MaterialBinding
{
    static constexpr int kUnitCount = 5;
    static constexpr int kMaxRegisterWrites = 14;

    enum Culling
    {
        kCullingOff = 0,
        kCullingBack = 1,
        kCullingFront = 2
    };

    // The GL names standing in for missing layer images.
    struct Fallbacks
    {
        uint32_t m_uiColor = 0;
        uint32_t m_uiNormal = 0;
        uint32_t m_uiDetail = 0;
        uint32_t m_uiSpecularMask = 0;
        // 0 when the grid image did not load.
        uint32_t m_uiLightmapGrid = 0;
    };

    struct Inputs
    {
        int m_nMaterialId = 0;
        // Null: the id names no material of the library.
        const SMaterialAsset* m_pMaterial = nullptr;
        // Where the lighting values come from (the built-in "None").
        const SColorSetAsset* m_pColorSet = nullptr;
        Fallbacks m_fallbacks;
        // The model draws with shaders: registers and shader units, else
        // the fixed-function material.
        bool m_bShaders = false;
        bool m_bUntextured = false;
        // As asked by the caller; the model's state decides whether they show.
        bool m_bHighlightA = false;
        bool m_bHighlightB = false;
        bool m_bHighlightVariant = false;
        bool m_bModelHighlighting = false;
        bool m_bModelIsolating = false;
        uint32_t m_uiDrawFlags = 0;
        int m_nRenderMode = 0;
        bool m_bCaptureA = false;
        bool m_bCaptureB = false;
    };

    // Components m_nFirst .. m_nFirst + m_nCount - 1 of a four-float register.
    struct RegisterWrite
    {
        int m_nRegister = 0;
        int m_nFirst = 0;
        int m_nCount = 0;
        float m_afValues[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };

    // The fixed-function material state (front and back).
    struct FixedFunction
    {
        float m_afColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        float m_afAmbient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        float m_afDiffuse[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        float m_afSpecular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        float m_afEmission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        float m_fShininess = 0.0f;
    };

    static MaterialBinding Decide(const Inputs& inputs);

    // The register write, null when the binding leaves it alone.
    const RegisterWrite* FindRegister(int nRegister) const;

    // Registers and units go through the shader manager, else the
    // fixed-function material and units apply.
    bool m_bShaders = false;
    int m_nCulling = kCullingOff;
    uint32_t m_auiUnits[kUnitCount] = {0, 0, 0, 0, 0};
    RegisterWrite m_aRegisters[kMaxRegisterWrites];
    int m_nRegisterCount = 0;
    FixedFunction m_fixed;
    // Near 0, far m_fDepthFar.
    bool m_bDepthRange = false;
    float m_fDepthFar = 1.0f;
    // The colour the caller keeps as the current material colour.
    float m_afResult[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Printed on the console when not empty.
    std::string m_strMessage;

private:
    void Write(int nRegister, int nFirst, int nCount, const float* pValues);
    void Write4(int nRegister, const float afValues[4]) { Write(nRegister, 0, 4, afValues); }
    void Write1(int nRegister, int nComponent, float fValue) { Write(nRegister, nComponent, 1, &fValue); }
    void DecideShaderMaterial(const Inputs& inputs, bool bHighlightA, bool bHighlightB);
    void DecideShaderUnknown(const Inputs& inputs, bool bHighlightA, bool bHighlightB);
    void DecideFixedMaterial(const Inputs& inputs, bool bHighlightA, bool bHighlightB);
    void DecideFixedUnknown(const Inputs& inputs, bool bHighlightA, bool bHighlightB);
};

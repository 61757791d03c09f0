#pragma once

// The names every program of the preview shaders shares with the drawing
// code: the vertex attributes at fixed indices (bound before linking), the
// samplers at fixed texture units (bound after linking) and the constant
// bank's uniform array.
namespace ShaderBindings
{
struct Binding
{
    int m_nIndex;
    const char* m_pName;
};

constexpr int kRegisterCount = 93;
constexpr const char* kConstantsUniform = "AA_avUniformsGLSL";

constexpr int kAttributeCount = 16;
extern const Binding s_aAttributes[kAttributeCount];

constexpr int kSamplerCount = 7;
extern const Binding s_aSamplers[kSamplerCount];
} // namespace ShaderBindings

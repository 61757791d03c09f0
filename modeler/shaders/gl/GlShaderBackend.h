/*
 * Declares the OpenGL implementation of the ShaderBackend interface, which lets callers build and
 * use shaders without naming GL types. It adds no fields, so objects and bindings live in the
 * current context and ids mean something only there.
 */
#pragma once

#include "shaders/ShaderBackend.h"

// The shader backend on the current OpenGL context (GLEW initialised).
class GlShaderBackend : public ShaderBackend
{
public:
    bool IsSupported() override;
    uint32_t CreateShader(Stage eStage) override;
    BuildResult CompileShader(uint32_t uiShader, const std::string& strSource) override;
    void DeleteShader(uint32_t uiShader) override;
    bool IsShader(uint32_t uiShader) override;
    // The new program's id is stored in *puiProgram even when linking fails.
    BuildResult LinkProgram(uint32_t uiVertex, uint32_t uiFragment, uint32_t* puiProgram) override;
    void BindSamplers(uint32_t uiProgram) override;
    int GetUniformLocation(uint32_t uiProgram, const char* pName) override;
    void DeleteProgram(uint32_t uiProgram) override;
    void UseProgram(uint32_t uiProgram) override;
    void UploadConstants(int nLocation, const float* pRegisters, int nCount) override;
    void BindTexture(uint32_t uiTexture, int nUnit) override;
    void DrainErrors() override;
    bool TakeError(std::string& strText) override;
    Limits GetLimits() override;
    void GetModelviewProjection(float afMatrix[16]) override;
    void ResetClientState() override;
};

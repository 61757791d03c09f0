#pragma once

#include <cstdint>
#include <string>

// The GL work of the shader manager and of the tree model's shader use:
// shader objects, programs, the constant upload, texture units and the
// driver's limits. The GL-free manager and model decide what to build and
// when; the GL library implements this (GlShaderBackend, installed by
// InstallModelerGlRenderers) once its context exists. Without an installed
// backend shaders count as unsupported.
class ShaderBackend
{
public:
    enum Stage
    {
        kVertexStage = 0,
        kFragmentStage = 1
    };

    // The outcome of a compile or a link. A failure may leave no log, or a
    // log that could not be read back.
    struct BuildResult
    {
        bool m_bSuccess = false;
        bool m_bHasLog = false;
        bool m_bLogRetrieved = true;
        std::string m_strLog;
    };

    // What the failure message of a shader load reports about the card.
    struct Limits
    {
        int m_nMaxVaryingVectors = 0;
        int m_nMaxVertexUniformComponents = 0;
        // Empty when the driver names no renderer.
        std::string m_strRenderer;
    };

    virtual ~ShaderBackend();

    // The vertex and fragment shader extensions and OpenGL 2.0.
    virtual bool IsSupported() = 0;
    // 0 when no object can be created.
    virtual uint32_t CreateShader(Stage eStage) = 0;
    virtual BuildResult CompileShader(uint32_t uiShader, const std::string& strSource) = 0;
    // Only a name GL still knows as a shader.
    virtual void DeleteShader(uint32_t uiShader) = 0;
    virtual bool IsShader(uint32_t uiShader) = 0;
    // Creates a program, attaches both objects, binds the fixed attribute
    // locations (ShaderBindings) and links. *puiProgram receives the program
    // name (0 when none could be made) whatever the outcome.
    virtual BuildResult LinkProgram(uint32_t uiVertex, uint32_t uiFragment, uint32_t* puiProgram) = 0;
    // The fixed sampler units of a linked program; no program is current after.
    virtual void BindSamplers(uint32_t uiProgram) = 0;
    // -1 when the program has no such active uniform.
    virtual int GetUniformLocation(uint32_t uiProgram, const char* pName) = 0;
    // Only a name GL still knows as a program.
    virtual void DeleteProgram(uint32_t uiProgram) = 0;
    // 0 makes no program current.
    virtual void UseProgram(uint32_t uiProgram) = 0;
    virtual void UploadConstants(int nLocation, const float* pRegisters, int nCount) = 0;
    virtual void BindTexture(uint32_t uiTexture, int nUnit) = 0;
    // Reads errors until none is pending.
    virtual void DrainErrors() = 0;
    // The pending error's text (the GLU string), consumed; false when none.
    virtual bool TakeError(std::string& strText) = 0;
    virtual Limits GetLimits() = 0;
    // The projection times the modelview matrix, column-major, as GL holds them now.
    virtual void GetModelviewProjection(float afMatrix[16]) = 0;
    // Disables the fixed vertex, normal and colour arrays, the texture
    // coordinate arrays of units 0-7 (unit 0 alone without multitexturing)
    // and the generic attribute arrays 0, 2, 3 and 8-15.
    virtual void ResetClientState() = 0;

    static void Install(ShaderBackend* pBackend);
    // The installed backend, or null.
    static ShaderBackend* Get();
};

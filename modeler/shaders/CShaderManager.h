#pragma once

#include "shaders/ShaderBindings.h"

#include <cstdint>
#include <map>
#include <string>

class CShader;
class ShaderBackend;
class ZelMatrix4;

// Builds the preview renderer's GLSL programs from shader files and keeps the
// bank of 93 four-float constant registers every program receives as the
// uniform array "AA_avUniformsGLSL" when it is bound. Drawing code fills the
// registers before binding; the numbers mean what the drawing code and the
// shader files agree on. Compiled shader objects are cached by file path, so
// a file shared by several programs compiles once per cache lifetime.
//
// The GL work goes through the installed ShaderBackend (or the one handed to
// the constructor, for tests). Threads: the GUI thread with the view's
// context current.
class CShaderManager
{
public:
    static constexpr int kRegisterCount = ShaderBindings::kRegisterCount;
    // Registers 68-92 start as the shadow-sample offsets, in rings.
    static constexpr int kSampleOffsetRegister = 68;
    static constexpr int kSampleOffsetCount = 25;

    // Null: the installed backend, looked up at each use.
    explicit CShaderManager(ShaderBackend* pBackend = nullptr);
    virtual ~CShaderManager();

    CShaderManager(const CShaderManager&) = delete;
    CShaderManager& operator=(const CShaderManager&) = delete;

    // The shader extensions and OpenGL 2.0; false without a backend.
    bool IsSupported();
    // A linked program of the two files (and, with bDensity, its density
    // variant), or null with the reason in GetLastError. The caller owns it.
    CShader* GetShader(const std::string& strVertexPath, const std::string& strFragmentPath, bool bDensity);
    const std::string& GetLastError() const { return m_strLastError; }
    // Forgets the cached objects without deleting them: the owner deletes its
    // programs (which delete their objects) first.
    void ClearCache() { m_mapCache.clear(); }
    size_t GetCacheSize() const { return m_mapCache.size(); }

    // Register setters: r is not checked, callers keep r + width within 0..92.
    void SetConstant4(int r, float x, float y, float z, float w);
    void SetConstant3(int r, float x, float y, float z);
    void SetConstant2(int r, float x, float y);
    void SetConstant1(int r, float x);
    void SetConstantComponent(int r, int i, float v);
    void SetConstantVec4(int r, const float* pValues);
    void SetConstantVec3(int r, const float* pValues);
    void SetConstantVec2(int r, const float* pValues);
    // Register r + i receives row i of the matrix (column-vector convention).
    void SetConstantMatrix(int r, const ZelMatrix4& matrix);
    // Registers r..r+3 receive the 16 floats unchanged.
    void SetConstantBlock(int r, const float* pValues);
    const float* GetConstant(int r) const { return m_afRegisters + r * 4; }
    const float* GetRegisters() const { return m_afRegisters; }

    // glUniform4fv of the whole bank at the location.
    void UploadConstants(int nLocation);
    // The texture on the unit; unit 0 is active again afterwards.
    void BindTexture(uint32_t uiTexture, int nUnit);

    ShaderBackend* GetBackend() const;

    // Text put in front of every vertex respectively fragment source.
    std::string m_strVertexPrefix;
    std::string m_strFragmentPrefix;
    // The scene light as the drawing code copies it into registers.
    float m_afLightDirection[3] = {0.0f, 0.0f, 0.0f};
    float m_afAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_afDiffuse[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_afUnscaledDiffuse[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_afSpecular[4] = {0.0f, 0.0f, 0.0f, 0.0f};

private:
    ShaderBackend* m_pBackend;
    std::string m_strLastError;
    float m_afRegisters[kRegisterCount * 4];
    // File path (compared byte-wise) -> shader object.
    std::map<std::string, uint32_t> m_mapCache;
};

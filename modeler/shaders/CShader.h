#pragma once

#include <cstdint>
#include <string>

class CShaderManager;
class ShaderBackend;

// One linked program of the preview shaders: a vertex and a fragment shader
// object, and optionally a density program that pairs the same vertex shader
// with the process-wide density fragment shader ("fs_density.fx" beside the
// fragment file). Made by CShaderManager::GetShader.
class CShader
{
public:
    explicit CShader(CShaderManager* pManager);
    // Deletes both shader objects (also when shared through the manager's
    // cache) and the program, then drains GL errors; the density program stays.
    virtual ~CShader();

    CShader(const CShader&) = delete;
    CShader& operator=(const CShader&) = delete;

    // Compiles the objects still missing (cached ones are handed in through
    // SetObjects first), then links the program and, with bDensity, the
    // density program. False with the reason in GetError.
    bool Compile(const std::string& strVertexPath, const std::string& strVertexPrefix,
                 const std::string& strFragmentPath, const std::string& strFragmentPrefix, bool bDensity);
    const std::string& GetError() const { return m_strError; }
    // The density program when asked for and made, else the normal one, then
    // the manager's registers uploaded; false without a program.
    bool Bind(bool bDensity);
    void Unbind();

    void SetObjects(uint32_t uiVertex, uint32_t uiFragment);
    uint32_t GetVertexObject() const { return m_uiVertex; }
    uint32_t GetFragmentObject() const { return m_uiFragment; }
    uint32_t GetProgram() const { return m_uiProgram; }
    uint32_t GetDensityProgram() const { return m_uiDensityProgram; }
    int GetConstantsLocation() const { return m_nConstantsLocation; }

    // The shared density fragment object of the process (0 until made).
    static uint32_t GetSharedDensityObject();

private:
    // 0 on failure, with the reason in the error text.
    uint32_t CompileShaderFile(ShaderBackend& backend, const std::string& strPath, bool bVertex,
                               const std::string& strPrefix);
    // Attributes, link check and samplers; false with the log in the error text.
    bool LinkChecked(ShaderBackend& backend, uint32_t uiFragment, uint32_t& uiProgram);

    CShaderManager* m_pManager;
    std::string m_strError;
    uint32_t m_uiVertex = 0;
    uint32_t m_uiFragment = 0;
    uint32_t m_uiProgram = 0;
    int m_nConstantsLocation = -1;
    uint32_t m_uiDensityProgram = 0;
};

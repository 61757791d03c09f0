/*
 * Turns a vertex and a fragment file into a linked GL program and makes it current for drawing.
 * Compile fills in the shader objects that SetObjects did not supply, links them and looks up the
 * constant bank's location, which Bind later uses to upload the manager's registers. An object
 * name of 0 means "not made" throughout. The density fragment object is shared process state, so
 * one instance may link an object that another compiled.
 */
#include "shaders/CShader.h"

#include "ZelFileNames.h"
#include "shaders/CShaderManager.h"
#include "shaders/ShaderBackend.h"
#include "shaders/ShaderBindings.h"
#include "shaders/ShaderSource.h"

namespace
{
// The density fragment shader every density program of the process shares,
// with the backend that made it. It is never deleted.
struct SharedDensity
{
    ShaderBackend* m_pBackend = nullptr;
    uint32_t m_uiObject = 0;
};
SharedDensity s_density;
} // namespace

CShader::CShader(CShaderManager* pManager) : m_pManager(pManager) {}

CShader::~CShader()
{
    // The manager is asked for its backend here, so it must outlive its shaders; without a backend
    // no GL object is deleted.
    ShaderBackend* pBackend = m_pManager != nullptr ? m_pManager->GetBackend() : nullptr;
    if (pBackend == nullptr)
        return;
    pBackend->DeleteShader(m_uiVertex);
    pBackend->DeleteShader(m_uiFragment);
    pBackend->DeleteProgram(m_uiProgram);
    pBackend->DrainErrors();
}

uint32_t CShader::GetSharedDensityObject()
{
    return s_density.m_uiObject;
}

void CShader::SetObjects(uint32_t uiVertex, uint32_t uiFragment)
{
    m_uiVertex = uiVertex;
    m_uiFragment = uiFragment;
}

uint32_t CShader::CompileShaderFile(ShaderBackend& backend, const std::string& strPath, bool bVertex,
                                    const std::string& strPrefix)
{
    // Load appends to the text it is given, so starting with the prefix puts it ahead of the
    // file's source.
    std::string strText = strPrefix;
    if (!ShaderSource::Load(strPath, strText, m_strError))
        return 0;
    const uint32_t uiShader = backend.CreateShader(bVertex ? ShaderBackend::kVertexStage : ShaderBackend::kFragmentStage);
    if (uiShader == 0)
    {
        m_strError = "Failed to create shader object";
        return 0;
    }
    const ShaderBackend::BuildResult result = backend.CompileShader(uiShader, strText);
    if (!result.m_bSuccess)
    {
        // A failure without a log leaves m_strError as it was.
        if (result.m_bHasLog)
        {
            m_strError = result.m_bLogRetrieved
                             ? "[" + GetFilename(strPath, "/\\") + "] " + result.m_strLog
                             : std::string("Error compiling shader (failed to retrieve error string)");
        }
        // The failed object is deleted at once because the caller only receives 0 and could not
        // release it.
        backend.DeleteShader(uiShader);
        return 0;
    }
    return uiShader;
}

bool CShader::LinkChecked(ShaderBackend& backend, uint32_t uiFragment, uint32_t& uiProgram)
{
    // The program name arrives even when linking fails, so m_uiProgram still holds it and the
    // destructor can delete it.
    const ShaderBackend::BuildResult result = backend.LinkProgram(m_uiVertex, uiFragment, &uiProgram);
    if (!result.m_bSuccess)
    {
        if (result.m_bHasLog)
            m_strError = result.m_bLogRetrieved ? result.m_strLog
                                                : std::string("Error linking program (failed to retrieve error string)");
        return false;
    }
    backend.BindSamplers(uiProgram);
    return true;
}

bool CShader::Compile(const std::string& strVertexPath, const std::string& strVertexPrefix,
                      const std::string& strFragmentPath, const std::string& strFragmentPrefix, bool bDensity)
{
    ShaderBackend* pBackend = m_pManager != nullptr ? m_pManager->GetBackend() : nullptr;
    if (pBackend == nullptr)
    {
        m_strError = "Shaders are not available";
        return false;
    }
    // Non-zero objects are kept, which is how cached ones skip compilation. The fragment file is
    // not touched after a vertex failure, so the error text describes the first problem.
    if (m_uiVertex == 0)
        m_uiVertex = CompileShaderFile(*pBackend, strVertexPath, true, strVertexPrefix);
    if (m_uiVertex != 0 && m_uiFragment == 0)
        m_uiFragment = CompileShaderFile(*pBackend, strFragmentPath, false, strFragmentPrefix);

    // The shared object is rebuilt when the backend differs from the one that made it or GL no
    // longer knows its name, for instance after a context was replaced. Otherwise later callers
    // reuse it, whatever their own fragment folder and prefix. For "fx/leaf.fx" a rebuild reads
    // "fx/fs_density.fx".
    if (bDensity && (s_density.m_pBackend != pBackend || !pBackend->IsShader(s_density.m_uiObject)))
    {
        s_density.m_pBackend = pBackend;
        s_density.m_uiObject =
            CompileShaderFile(*pBackend, GetPath(strFragmentPath, "/\\") + "/fs_density.fx", false, strFragmentPrefix);
    }
    if (m_uiVertex == 0 || m_uiFragment == 0)
        return false;

    if (!LinkChecked(*pBackend, m_uiFragment, m_uiProgram))
        return false;
    // The location exists only after linking. A program that does not actively use the constant
    // array reports -1 and is rejected, since Bind would have nowhere to upload the registers.
    m_nConstantsLocation = pBackend->GetUniformLocation(m_uiProgram, ShaderBindings::kConstantsUniform);
    if (m_nConstantsLocation == -1)
        return false;

    if (bDensity)
    {
        // A density request fails as a whole without the shared object, even though the normal
        // program has already linked.
        if (s_density.m_uiObject == 0)
            return false;
        return LinkChecked(*pBackend, s_density.m_uiObject, m_uiDensityProgram);
    }
    return true;
}

bool CShader::Bind(bool bDensity)
{
    ShaderBackend* pBackend = m_pManager != nullptr ? m_pManager->GetBackend() : nullptr;
    // A density request on a shader compiled without one falls back to the normal program.
    const uint32_t uiProgram = bDensity && m_uiDensityProgram != 0 ? m_uiDensityProgram : m_uiProgram;
    if (pBackend == nullptr || uiProgram == 0)
        return false;
    // The program must be current before the upload, because glUniform calls act on the current
    // program.
    pBackend->UseProgram(uiProgram);
    m_pManager->UploadConstants(m_nConstantsLocation);
    return true;
}

void CShader::Unbind()
{
    if (ShaderBackend* pBackend = m_pManager != nullptr ? m_pManager->GetBackend() : nullptr)
        pBackend->UseProgram(0);
}

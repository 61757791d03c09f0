/*
 * Compiles, links and feeds GLSL programs through direct OpenGL calls on whichever context is
 * current. Shader text goes through CompileShader, the two compiled stages through LinkProgram,
 * and BindSamplers then points the samplers at their texture units. Compiling and linking share
 * Outcome to turn a GL status into a BuildResult. The class holds no data of its own: its state is
 * in the GL context, so the order of calls matters, and UploadConstants writes to the program
 * UseProgram made current.
 */
#include "shaders/gl/GlShaderBackend.h"

#include "shaders/ShaderBindings.h"

#include <GL/glew.h>
#include <GL/glu.h>

namespace
{
// Shaders and programs have separate but equally shaped query functions, so the caller passes the
// matching pair. On success the log is not read, which drops warnings from a build that worked.
template <typename GetLength, typename GetLog>
ShaderBackend::BuildResult Outcome(GLuint uiObject, GLint nStatus, GetLength fnLength, GetLog fnLog)
{
    ShaderBackend::BuildResult result;
    result.m_bSuccess = nStatus != GL_FALSE;
    if (result.m_bSuccess)
        return result;
    GLint nLength = 0;
    fnLength(uiObject, GL_INFO_LOG_LENGTH, &nLength);
    if (nLength <= 0)
        return result;
    result.m_bHasLog = true;
    // GL's length counts the terminating zero but nWritten does not. A log of "bad" gives nLength
    // 4 and nWritten 3, and the resize below cuts the string to those 3 characters.
    std::string strLog(static_cast<size_t>(nLength), '\0');
    GLsizei nWritten = 0;
    fnLog(uiObject, nLength, &nWritten, &strLog[0]);
    if (nWritten <= 0)
    {
        result.m_bLogRetrieved = false;
        return result;
    }
    strLog.resize(static_cast<size_t>(nWritten));
    result.m_strLog = strLog;
    return result;
}
} // namespace

bool GlShaderBackend::IsSupported()
{
    // Both extensions and the 2.0 core version must be reported, since the calls here use the core
    // entry points.
    return GLEW_ARB_vertex_shader && GLEW_ARB_fragment_shader && glewIsSupported("GL_VERSION_2_0");
}

uint32_t GlShaderBackend::CreateShader(Stage eStage)
{
    return glCreateShader(eStage == kVertexStage ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
}

ShaderBackend::BuildResult GlShaderBackend::CompileShader(uint32_t uiShader, const std::string& strSource)
{
    const GLchar* pText = strSource.c_str();
    // The null length array makes GL read up to the terminating zero. GL copies the text, so
    // strSource need not outlive the call.
    glShaderSource(uiShader, 1, &pText, nullptr);
    glCompileShader(uiShader);
    GLint nStatus = GL_FALSE;
    glGetShaderiv(uiShader, GL_COMPILE_STATUS, &nStatus);
    return Outcome(uiShader, nStatus, glGetShaderiv, glGetShaderInfoLog);
}

void GlShaderBackend::DeleteShader(uint32_t uiShader)
{
    // A shader still attached to a program is only marked here, and GL frees it once no program
    // holds it. LinkProgram does not detach its shaders, so they can be deleted right after
    // linking.
    if (uiShader != 0 && glIsShader(uiShader))
        glDeleteShader(uiShader);
}

bool GlShaderBackend::IsShader(uint32_t uiShader)
{
    return uiShader != 0 && glIsShader(uiShader) == GL_TRUE;
}

ShaderBackend::BuildResult GlShaderBackend::LinkProgram(uint32_t uiVertex, uint32_t uiFragment, uint32_t* puiProgram)
{
    // The id is handed out before the outcome is known: after a failed link the caller still owns
    // a program and has to delete it.
    const GLuint uiProgram = glCreateProgram();
    *puiProgram = uiProgram;
    if (uiProgram == 0)
        return BuildResult();
    glAttachShader(uiProgram, uiVertex);
    glAttachShader(uiProgram, uiFragment);
    // Attribute locations take effect only at the next link, so they have to be set before
    // glLinkProgram.
    for (const ShaderBindings::Binding& attribute : ShaderBindings::s_aAttributes)
        glBindAttribLocation(uiProgram, static_cast<GLuint>(attribute.m_nIndex), attribute.m_pName);
    glLinkProgram(uiProgram);
    GLint nStatus = GL_FALSE;
    glGetProgramiv(uiProgram, GL_LINK_STATUS, &nStatus);
    return Outcome(uiProgram, nStatus, glGetProgramiv, glGetProgramInfoLog);
}

void GlShaderBackend::BindSamplers(uint32_t uiProgram)
{
    // glUniform1i writes to the program in use, so this one is made current first. Afterwards no
    // program is in use, whatever was current before.
    glUseProgram(uiProgram);
    for (const ShaderBindings::Binding& sampler : ShaderBindings::s_aSamplers)
    {
        const GLint nLocation = glGetUniformLocation(uiProgram, sampler.m_pName);
        // -1 means the linked program has no active sampler of that name, for example because the
        // shader never reads it.
        if (nLocation != -1)
            glUniform1i(nLocation, sampler.m_nIndex);
    }
    glUseProgram(0);
}

int GlShaderBackend::GetUniformLocation(uint32_t uiProgram, const char* pName)
{
    return glGetUniformLocation(uiProgram, pName);
}

void GlShaderBackend::DeleteProgram(uint32_t uiProgram)
{
    if (uiProgram != 0 && glIsProgram(uiProgram))
        glDeleteProgram(uiProgram);
}

void GlShaderBackend::UseProgram(uint32_t uiProgram)
{
    glUseProgram(uiProgram);
}

void GlShaderBackend::UploadConstants(int nLocation, const float* pRegisters, int nCount)
{
    // nCount counts four-float registers, so pRegisters must hold 4 * nCount floats. GL ignores a
    // location of -1.
    glUniform4fv(nLocation, nCount, pRegisters);
}

void GlShaderBackend::BindTexture(uint32_t uiTexture, int nUnit)
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(nUnit));
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    // Unit 0 is made active again because later texture calls act on the active unit.
    glActiveTexture(GL_TEXTURE0);
}

void GlShaderBackend::DrainErrors()
{
    // Bounded: a lost context can report an error forever.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

bool GlShaderBackend::TakeError(std::string& strText)
{
    // Reading an error also clears it, so each call takes one. Calling DrainErrors first keeps
    // older errors from being blamed on the step being checked.
    const GLenum eError = glGetError();
    if (eError == GL_NO_ERROR)
        return false;
    const GLubyte* pText = gluErrorString(eError);
    // A code GLU has no text for still counts as an error, with empty text.
    strText = pText != nullptr ? reinterpret_cast<const char*>(pText) : std::string();
    return true;
}

ShaderBackend::Limits GlShaderBackend::GetLimits()
{
    Limits limits;
    // A context that does not know one of these names raises a GL error and leaves the field at
    // its default.
    glGetIntegerv(GL_MAX_VARYING_VECTORS, &limits.m_nMaxVaryingVectors);
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &limits.m_nMaxVertexUniformComponents);
    if (const GLubyte* pRenderer = glGetString(GL_RENDERER))
        limits.m_strRenderer = reinterpret_cast<const char*>(pRenderer);
    return limits;
}

void GlShaderBackend::GetModelviewProjection(float afMatrix[16])
{
    GLfloat afModelview[16];
    GLfloat afProjection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, afModelview);
    glGetFloatv(GL_PROJECTION_MATRIX, afProjection);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            float f = 0.0f;
            // Matrices are column-major, row r of column c being at c * 4 + r, and this forms
            // projection times modelview. Index 12 (column 3, row 0) sums afProjection[k * 4] *
            // afModelview[12 + k] over k.
            for (int k = 0; k < 4; ++k)
                f += afProjection[k * 4 + r] * afModelview[c * 4 + k];
            afMatrix[c * 4 + r] = f;
        }
}

void GlShaderBackend::ResetClientState()
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    const int nUnits = GLEW_ARB_multitexture || GLEW_VERSION_1_3 ? 8 : 1;
    for (int i = 0; i < nUnits; ++i)
    {
        // The texture coordinate array is switched per client unit, so each unit is selected in
        // turn and unit 0 is restored after the loop.
        if (nUnits > 1)
            glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (nUnits > 1)
        glClientActiveTexture(GL_TEXTURE0);
    // Indices 1 and 4 to 7 are left out, so generic arrays enabled there stay enabled.
    for (GLuint uiIndex : {0u, 2u, 3u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u})
        glDisableVertexAttribArray(uiIndex);
}

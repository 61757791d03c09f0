#pragma once

#include "shaders/ShaderPlatform.h"

#include <string>

// The file names of a render state's shaders in one folder. The billboard
// entries equal the 3D ones; only the sources are used.
struct SShaderFileNames
{
    std::string m_str3dVertexSource;
    std::string m_str3dPixelSource;
    std::string m_str3dVertexObject;
    std::string m_str3dPixelObject;
    std::string m_strBillboardVertexSource;
    std::string m_strBillboardPixelSource;
    std::string m_strBillboardVertexObject;
    std::string m_strBillboardPixelObject;
};

// "glsl" for OpenGL_GLSL, "fx" for every other platform.
const char*         ShaderSourceExtension(ShaderPlatform ePlatform);
// folder/V_vs.E, folder/P_ps.E and the same with the platform's object
// extension, for vertex name V and pixel name P.
SShaderFileNames    BuildShaderFileNames(const std::string& strFolder, const std::string& strVertexName,
                                         const std::string& strPixelName, ShaderPlatform ePlatform);

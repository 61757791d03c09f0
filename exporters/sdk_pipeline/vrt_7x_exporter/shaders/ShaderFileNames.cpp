/*
 * Builds the source and object paths of a vertex and pixel shader pair. The "_vs." part also
 * matters later, as the compiler driver picks the vertex profile by it.
 */
#include "shaders/ShaderFileNames.h"

const char* ShaderSourceExtension(ShaderPlatform ePlatform)
{
    return ePlatform == OpenGL_GLSL ? "glsl" : "fx";
}

SShaderFileNames BuildShaderFileNames(const std::string& strFolder, const std::string& strVertexName,
                                      const std::string& strPixelName, ShaderPlatform ePlatform)
{
    // All platforms but OpenGL_GLSL share "fx", so two of them given the same folder and names
    // would get the same source path; separate folders keep them apart.
    const std::string strSource = ShaderSourceExtension(ePlatform);
    const std::string strObject = GetShaderPlatformInfo(ePlatform).m_strObjectExtension;
    SShaderFileNames sNames;
    sNames.m_str3dVertexSource = strFolder + "/" + strVertexName + "_vs." + strSource;
    sNames.m_str3dPixelSource = strFolder + "/" + strPixelName + "_ps." + strSource;
    sNames.m_str3dVertexObject = strFolder + "/" + strVertexName + "_vs." + strObject;
    sNames.m_str3dPixelObject = strFolder + "/" + strPixelName + "_ps." + strObject;
    sNames.m_strBillboardVertexSource = sNames.m_str3dVertexSource;
    sNames.m_strBillboardPixelSource = sNames.m_str3dPixelSource;
    sNames.m_strBillboardVertexObject = sNames.m_str3dVertexObject;
    sNames.m_strBillboardPixelObject = sNames.m_str3dPixelObject;
    return sNames;
}

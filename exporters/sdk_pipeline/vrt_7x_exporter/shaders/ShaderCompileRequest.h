#pragma once

#include "shaders/ShaderPlatform.h"

#include <string>

// What a shader job hands the compiler driver for one shader.
struct SShaderCompileRequest
{
    bool                m_bOptimize = false;        // "-optimize"
    bool                m_bDebug = false;           // "-debug"
    bool                m_bKeepSource = false;      // "-leavesource"
    std::string         m_strIncludeFolder;         // "-include_path"; empty means "."
    bool                m_bShowCommand = false;     // "-show_command"
    SShaderPlatformInfo m_sPlatform = ShaderPlatformTable[OpenGL_GLSL]; // a copy of the platform's row
    std::string         m_strSourcePath;            // a vertex shader's file name holds "_vs."
    std::string         m_strObjectPath;
    std::string         m_strListingPath;           // used where the platform writes a listing
};

#pragma once

#include <cstdint>

// The shader target platforms; the value is the row's position in
// ShaderPlatformTable, and every platform loop of the exporter runs in this order.
enum ShaderPlatform : int32_t
{
    OpenGL_GLSL = 0,
    DirectX_9 = 1,
    DirectX_11 = 2,
    Xbox_360 = 3,
    Xbox_One = 4,
    PlayStation_3 = 5,
    PlayStation_4 = 6,
    PSVita = 7
};

constexpr int SHADER_PLATFORM_COUNT = 8;

// Everything that differs between the platforms on the compiler side. Rows
// are values: whoever keeps a row beyond a call takes a copy.
struct SShaderPlatformInfo
{
    int32_t     m_nIndex;                   // equal to the row's ShaderPlatform value
    const char* m_strName;                  // used in messages and temporary file names
    const char* m_strDefaultCompilerPath;   // when the Compiler's settings hold no value; may hold %NAME% references
    const char* m_strSettingsKey;           // the settings key is "preferences/m_" followed by this
    const char* m_strOutputFolder;          // folder of the platform's shader files
    const char* m_strObjectExtension;       // extension of the compiled shader files
    const char* m_strVertexProfileOption;
    const char* m_strPixelProfileOption;
    const char* m_strOutputOption;          // placed before the object file path
    const char* m_strOptimizeOptions;       // with "-optimize"
    const char* m_strDebugOptions;          // with "-debug"
    const char* m_strExtraOptions;          // always passed
    const char* m_strDefines;               // always passed
    const char* m_strIncludeOption;         // directly before the quoted include folder
    bool        m_bPerInstanceVertexInputs; // instanced vertex shaders take the per-instance attributes first
    bool        m_bUnifiedShaders;          // supports material merging mode 5
};

// The eight rows in ShaderPlatform order; constant for the life of the program.
extern const SShaderPlatformInfo ShaderPlatformTable[SHADER_PLATFORM_COUNT];

// The row of a platform; callers pass only the values 0 to 7.
const SShaderPlatformInfo& GetShaderPlatformInfo(ShaderPlatform ePlatform);
// True for the platforms whose compiler writes an assembly listing with the
// instruction count: DirectX_9, DirectX_11 and Xbox_One.
bool WritesAssemblyListing(ShaderPlatform ePlatform);

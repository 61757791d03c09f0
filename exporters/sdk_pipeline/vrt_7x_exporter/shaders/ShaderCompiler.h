#pragma once

#include "shaders/ShaderPlatform.h"

#include <QString>

#include <string>

// Finding the platforms' shader compilers, and the text-file access of the
// shader steps.

// The Compiler's settings store that names the shader compilers.
extern const char* const SHADER_COMPILER_SETTINGS_ORGANIZATION; // "Tamrel, Inc."
extern const char* const SHADER_COMPILER_SETTINGS_APPLICATION;  // "VerdaxionCompiler"

// The settings key of a platform's compiler: "preferences/m_" followed by the
// row's settings key.
QString     ShaderCompilerSettingsKey(ShaderPlatform ePlatform);
// The compiler's path: the stored value when the key exists (even when it is
// empty), else the row's default, with environment references expanded.
QString     ShaderCompilerPath(ShaderPlatform ePlatform);
// Replaces every %NAME% reference by the value of the environment variable
// NAME (empty when unset). Inserted values are not searched again.
QString     ExpandEnvironmentReferences(const QString& strText);
// True for OpenGL_GLSL, which needs no compiler, and when the compiler's
// path names an existing file; then prints "Using compiler [ %s ] for [ %s ]".
bool        CheckShaderCompiler(ShaderPlatform ePlatform);

// The whole file in strText; false (and empty text) when it cannot be opened.
bool        ReadTextFile(const QString& strPath, std::string& strText);
// Creates or empties the file and writes the text up to its first zero
// character; false when the file cannot be opened for writing.
bool        WriteTextFile(const QString& strPath, const std::string& strText);

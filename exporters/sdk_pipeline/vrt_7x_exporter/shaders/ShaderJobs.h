#pragma once

#include "Core/RenderState.h"
#include "shaders/ShaderKind.h"
#include "shaders/ShaderPlatform.h"

#include <cstdint>
#include <string>

struct SVrt70ExporterConfig;
namespace Verdaxion
{
struct STreeData70;
}

// One shader of the export run: one stage of one render pass of one render
// state of a run-time tree, for one platform. The job list builder fills the
// configuration, tree, platform and output folder and then calls
// SetUpShaderJob; the shader phase makes the folder, generates the source
// and compiles it. Jobs are values; each call below writes only its own job
// and files, so jobs run on any thread.
struct SShaderJob
{
    ShaderKind                      m_eShaderKind = SHADER_KIND_NONE;
    const SVrt70ExporterConfig*     m_pConfig = nullptr;       // not owned
    const Verdaxion::STreeData70*   m_pTree = nullptr;         // not owned
    // Copy of the render state the file names are made from; its texts
    // belong to the tree.
    Verdaxion::SRenderState         m_sRenderState;
    ShaderPlatform                  m_ePlatform = ShaderPlatform(SHADER_PLATFORM_COUNT);
    std::string                     m_strShaderOutputPath;      // never empty when the job runs
    std::string                     m_strSourcePath;
    std::string                     m_strObjectPath;
    std::string                     m_strListingPath;
    // The folder step's error, or the compiler's output after compiling.
    std::string                     m_strMessages;
    std::string                     m_strCompiledObjectPath;    // read by the reports
    int32_t                         m_nInstructionCount = -1;   // -1: no listing count
};

// Kinds 0, 2, 4, 6, 8 and 10.
bool        IsVertexShaderJob(const SShaderJob& sJob);
// Every other kind, SHADER_KIND_NONE included.
bool        IsPixelShaderJob(const SShaderJob& sJob);

// The job's shader name: the vertex name for a vertex job, else the pixel
// name, from its render state, its tree's wind record and shadow-map count.
std::string ShaderJobName(const SShaderJob& sJob);

// Sets the kind and render state and forms the paths: the source
// folder/name_vs.E or folder/name_ps.E (E "glsl" for OpenGL_GLSL, else
// "fx"), the object beside it with the platform's object extension (the
// source itself for OpenGL_GLSL) and the listing with ".asm". The tree must
// be set.
void        SetUpShaderJob(SShaderJob& sJob, ShaderKind eKind, const Verdaxion::SRenderState& sState);
// True when the output folder exists or was made with its parents; else
// "failed to create output folder [folder]\n" in m_strMessages. Takes the
// run's critical section.
bool        CreateShaderOutputFolder(SShaderJob& sJob);
// Writes the job's source file from its template; false when nothing was
// written (the generator has reported why). The job is not changed.
bool        RunShaderJob(const SShaderJob& sJob);
// Compiles the source with the platform's compiler (nothing to do for
// OpenGL_GLSL) and keeps the object path, the compiler's output and the
// listing's instruction count in the job. True when the object was made.
bool        CompileShaderJob(SShaderJob& sJob);
// The order of the run's job set: platform, kind, output folder, then the
// shader name. Jobs equal in all four are one entry.
bool        ShaderJobLess(const SShaderJob& sLeft, const SShaderJob& sRight);

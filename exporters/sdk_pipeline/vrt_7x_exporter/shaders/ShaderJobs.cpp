/*
 * Carries one shader through its life as a job: set-up derives the paths, the output folder is
 * made, the source is generated, and the compiler driver turns it into an object file. The job
 * structure holds the state between the steps, so set-up must come before generating and
 * compiling, and the folder must exist before the source is written. Tree and configuration are
 * reached through pointers that have to stay valid throughout. An ordering of jobs allows them to
 * be sorted.
 */
#include "shaders/ShaderJobs.h"

#include "Core/CoreAssert.h"
#include "ExporterFiles.h"
#include "shaders/ShaderCompileDriver.h"
#include "shaders/ShaderCompileRequest.h"
#include "shaders/ShaderCompileResult.h"
#include "shaders/ShaderFileNames.h"
#include "shaders/ShaderNaming.h"
#include "shaders/ShaderSourceGenerator.h"
#include "convert/TreeData70.h"
#include "run/Vrt70ExporterConfig.h"

#include <QString>

using Verdaxion::CShaderName;

namespace
{
// The tree's wind is passed for the vertex name but not for the pixel name. Neither helper checks
// m_pTree, so callers must have set it.
CShaderName VertexName(const SShaderJob& sJob)
{
    return Verdaxion::GetVertexShaderName(sJob.m_sRenderState, sJob.m_pTree->m_sWind, sJob.m_pTree->m_nNumShadowMaps);
}

CShaderName PixelName(const SShaderJob& sJob)
{
    return Verdaxion::GetPixelShaderName(sJob.m_sRenderState, sJob.m_pTree->m_nNumShadowMaps);
}
} // namespace

bool IsVertexShaderJob(const SShaderJob& sJob)
{
    // Even kinds are vertex shaders and odd ones pixel shaders. A kind outside the valid range is
    // no vertex job, so IsPixelShaderJob answers true for it.
    return IsShaderKind(sJob.m_eShaderKind) && sJob.m_eShaderKind % 2 == 0;
}

bool IsPixelShaderJob(const SShaderJob& sJob)
{
    return !IsVertexShaderJob(sJob);
}

std::string ShaderJobName(const SShaderJob& sJob)
{
    CORE_ASSERT_FATAL(sJob.m_pTree != nullptr, "m_pTree != NULL");
    return IsVertexShaderJob(sJob) ? VertexName(sJob).c_str() : PixelName(sJob).c_str();
}

// The tree, platform and output folder must be set in the job beforehand. Kind and state are
// stored first because ShaderJobName reads them from the job.
void SetUpShaderJob(SShaderJob& sJob, ShaderKind eKind, const Verdaxion::SRenderState& sState)
{
    CORE_ASSERT_FATAL(sJob.m_pTree != nullptr, "m_pTree != NULL");
    sJob.m_eShaderKind = eKind;
    sJob.m_sRenderState = sState;

    const std::string strExtension = ShaderSourceExtension(sJob.m_ePlatform);
    // For a kind outside the range the caller's source path stays, and the object and listing
    // paths are derived from that.
    if (IsShaderKind(eKind))
    {
        sJob.m_strSourcePath = sJob.m_strShaderOutputPath + "/" + ShaderJobName(sJob) +
                               (IsVertexShaderJob(sJob) ? "_vs." : "_ps.") + strExtension;
    }

    const QString strSource = QString::fromStdString(sJob.m_strSourcePath);
    const std::string strFolder = FolderOf(strSource).toStdString();
    const std::string strStem = StripExtension(FileNameOf(strSource), '.').toStdString();
    // No separator is added, so the folder text has to end with its own. A source "out/a_vs.fx"
    // gives the listing "out/a_vs.asm".
    sJob.m_strObjectPath = strFolder + strStem + "." + GetShaderPlatformInfo(sJob.m_ePlatform).m_strObjectExtension;
    sJob.m_strListingPath = strFolder + strStem + ".asm";
}

bool CreateShaderOutputFolder(SShaderJob& sJob)
{
    // Declared outside the block because a return may not jump out of an OpenMP critical section.
    // Unnamed critical sections share one lock that cannot be taken twice by a thread, so this
    // must not be called from inside another one.
    bool bReady = false;
    // The run's one critical section: folders are made one at a time.
#pragma omp critical
    {
        const QString strFolder = QString::fromStdString(sJob.m_strShaderOutputPath);
        // Of several jobs sharing a folder, the first makes it and the later ones find it there.
        bReady = FileExists(strFolder) || MakePath(strFolder);
        if (!bReady)
            sJob.m_strMessages = "failed to create output folder [" + sJob.m_strShaderOutputPath + "]\n";
    }
    return bReady;
}

bool RunShaderJob(const SShaderJob& sJob)
{
    CORE_ASSERT_FATAL(!sJob.m_strShaderOutputPath.empty(), "!m_strShaderOutputPath.empty( )");
    CORE_ASSERT_FATAL(sJob.m_pTree != nullptr, "m_pTree != NULL");
    CORE_ASSERT_FATAL(sJob.m_pConfig != nullptr, "m_pConfig != NULL");
    CORE_ASSERT_FATAL(IsShaderKind(sJob.m_eShaderKind), "m_eShaderKind < 12");

    // The path is built again here instead of taken from m_strSourcePath, which is what the
    // compile step reads. Both must follow the same pattern of folder, name, "_vs." or "_ps." and
    // extension, or the compiler would look for a different file.
    const SShaderFileNames sNames = BuildShaderFileNames(sJob.m_strShaderOutputPath, VertexName(sJob).c_str(),
                                                         PixelName(sJob).c_str(), sJob.m_ePlatform);
    const bool bBillboard = IsBillboardShaderKind(sJob.m_eShaderKind);
    const bool bPixel = IsPixelShaderJob(sJob);
    const std::string& strSource = bBillboard ? (bPixel ? sNames.m_strBillboardPixelSource : sNames.m_strBillboardVertexSource)
                                              : (bPixel ? sNames.m_str3dPixelSource : sNames.m_str3dVertexSource);
    const int nPass = ShaderKindPass(sJob.m_eShaderKind);

    Verdaxion::CShaderSourceGenerator cGenerator;
    // A billboard source is generated without the job's render state, which only contributes to
    // the file name.
    if (bBillboard)
        return cGenerator.GenerateBillboardShaderSourceFile(strSource, *sJob.m_pTree, *sJob.m_pConfig, sJob.m_ePlatform,
                                                            bPixel, nPass);
    return cGenerator.Generate3dShaderSourceFile(strSource, *sJob.m_pTree, *sJob.m_pConfig, sJob.m_ePlatform,
                                                 sJob.m_sRenderState, bPixel, nPass);
}

bool CompileShaderJob(SShaderJob& sJob)
{
    bool bCompiled = true;
    SShaderCompileResult sResult;
    // OpenGL_GLSL has no offline compile: the job succeeds with empty messages and an instruction
    // count of -1.
    if (sJob.m_ePlatform != OpenGL_GLSL)
    {
        CORE_ASSERT_FATAL(sJob.m_pConfig != nullptr, "m_pConfig != NULL");
        const SVrt70ExporterConfig& sConfig = *sJob.m_pConfig;
        SShaderCompileRequest sRequest;
        sRequest.m_bOptimize = sConfig.m_bOptimize;
        sRequest.m_bDebug = sConfig.m_bDebug;
        sRequest.m_bKeepSource = sConfig.m_bLeaveSource;
        sRequest.m_strIncludeFolder = sConfig.m_strIncludePath;
        sRequest.m_bShowCommand = sConfig.m_bShowCommand;
        sRequest.m_sPlatform = GetShaderPlatformInfo(sJob.m_ePlatform);
        sRequest.m_strSourcePath = sJob.m_strSourcePath;
        sRequest.m_strObjectPath = sJob.m_strObjectPath;
        sRequest.m_strListingPath = sJob.m_strListingPath;
        bCompiled = CompileShaderRequest(sResult, sRequest);
    }
    // The object path is recorded for a failed compile and for OpenGL_GLSL as well, so it does not
    // show that the file exists. The messages replace those of earlier steps.
    sJob.m_strCompiledObjectPath = sJob.m_strObjectPath;
    sJob.m_strMessages = sResult.m_strOutput;
    sJob.m_nInstructionCount = sResult.m_nInstructionCount;
    return bCompiled;
}

// Orders by platform, kind, folder and finally shader name. Names are built anew in a comparison,
// but only once the first three are equal; both jobs then need their tree. Jobs equal in all four
// are not less either way.
bool ShaderJobLess(const SShaderJob& sLeft, const SShaderJob& sRight)
{
    if (sLeft.m_ePlatform != sRight.m_ePlatform)
        return sLeft.m_ePlatform < sRight.m_ePlatform;
    if (sLeft.m_eShaderKind != sRight.m_eShaderKind)
        return sLeft.m_eShaderKind < sRight.m_eShaderKind;
    if (sLeft.m_strShaderOutputPath != sRight.m_strShaderOutputPath)
        return sLeft.m_strShaderOutputPath < sRight.m_strShaderOutputPath;
    // Equal kinds: both are vertex or both are pixel jobs.
    if (IsVertexShaderJob(sLeft))
        return VertexName(sLeft) < VertexName(sRight);
    return PixelName(sLeft) < PixelName(sRight);
}

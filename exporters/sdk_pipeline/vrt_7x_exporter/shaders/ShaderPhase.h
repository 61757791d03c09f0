#pragma once

#include "shaders/InstructionCountTable.h"
#include "shaders/ShaderJobs.h"
#include "shaders/ShaderPlatform.h"

#include <string>
#include <vector>

class CVrt70Exporter;
struct SVrt70ExporterConfig;

// The shader work of the export run: the job list of all loaded trees, their
// output folders, one parallel loop that generates the sources and one that
// compiles them, with one progress line per job. The loops use the thread
// count the export run has set; console lines, job counters, folder creation,
// the instruction-count table and process starts share the run's one
// critical section, so a job's lines never mix with another's.

// True when the run makes shader jobs: a platform and "-3d_shaders" or
// "-billboard_shaders" ("-depth" alone makes none).
bool        RequestsShaderJobs(const SVrt70ExporterConfig& sConfig);
// The folder of a raw tree's shaders for a platform: the "-shader_path"
// folder, "/" and the platform's output folder; without "-shader_path" the
// raw tree file's folder followed directly by the platform's output folder.
std::string ShaderOutputFolder(const SVrt70ExporterConfig& sConfig, const std::string& strRawTreeFilename,
                               ShaderPlatform ePlatform);
// Deletes the generated sources, temporary files and objects of earlier runs
// ("*.fx", "*.preprocessed", "*." object extension, and "*.updb" for
// Xbox_360) in the shader folder of every raw tree file (loaded or not) and
// requested platform.
void        EraseOldShaderFiles(const CVrt70Exporter& sExporter, const SVrt70ExporterConfig& sConfig);
// Builds the jobs, makes their folders, generates and compiles them and
// fills the table. Without a folder nothing is compiled and the job summary
// is left out. True when every folder, source and compile succeeded.
bool        RunShaderPhase(const CVrt70Exporter& sExporter, CInstructionCountTable& cInstructionCounts);
// Every job of the loaded trees, in the job set's order: one per platform,
// kind, folder and shader name, made from the first tree that needs it.
void        BuildShaderJobs(const CVrt70Exporter& sExporter, const SVrt70ExporterConfig& sConfig,
                            std::vector<SShaderJob>& vJobs);
// Writes every job's source and counts vertex and pixel jobs; a job's folder
// error is printed here. True when every source was written.
bool        GenerateShaderSources(std::vector<SShaderJob>& vJobs, int& nVertexJobs, int& nPixelJobs);
// Compiles every job, last first, printing a progress line per compiled job
// (report level above 0) and the whole output of a failed one, and stores
// listing counts in the table. True when every job compiled.
bool        CompileShaderJobs(int& nCompiledJobs, std::vector<SShaderJob>& vJobs,
                              CInstructionCountTable& cInstructionCounts, const CVrt70Exporter& sExporter);
// "[ %3.0f%% ] " and the object's name (its path when several platforms are
// requested), the listing's count, the compile time at report level 2, and
// the job's warning lines.
void        PrintJobProgressLine(const CVrt70Exporter& sExporter, const SShaderJob& sJob, float fProgress,
                                 float fCompileMilliseconds);
// The lines (each with its line feed; text behind the last one a line of
// its own) that hold "warning", "Warning" or "WARNING", in their order.
std::string KeepWarningLines(const std::string& strOutput);

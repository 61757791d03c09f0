#pragma once

#include <string>
#include <vector>

// The outside programs that turn a written DDS file into a console texture
// format, run as program plus arguments (no shell), one at a time.

// A converter's program and its arguments in order. The program is empty
// when it cannot be named (TexConv2 without "CAFE_ROOT").
struct STextureConverterCommand
{
    std::string m_strProgram;
    std::vector<std::string> m_vArguments;
};

// "GTF", "GXT", "GTX" or "GNF" (upper case, as WriteQueuedImage compares).
bool IsConsoleTextureFormat(const std::string& strUpperExtension);

// The command for a console format: dds2gtf, psp2gxt and orbis-image2gnf from
// strAppDirectory + "/../win32/", TexConv2 from strCafeRoot +
// "/system/bin/win32/" (an empty root names no program). The output file is
// the destination up to its last '.' with the format's own extension.
STextureConverterCommand TextureConverterCommand(const std::string& strUpperExtension,
                                                 const std::string& strAppDirectory,
                                                 const std::string& strDestination, const std::string& strDdsFile,
                                                 const std::string& strCafeRoot);

// Converts the DDS file written for the destination into its console format
// and deletes the DDS file afterwards, whatever happened. The converter runs
// synchronously, inside the program's unnamed OpenMP critical section when
// called in a parallel region (the flush calls it after its region); the
// application folder comes from ZelSysApp::GetAppDirectory and TexConv2's
// folder from the environment variable "CAFE_ROOT". A converter that cannot be
// named, cannot be started, crashes or exits with a code other than 0 is
// reported with an "<error>" line naming it. True when the converter ran and
// exited with 0.
bool ConvertDdsFile(const std::string& strUpperExtension, const std::string& strDestination,
                    const std::string& strDdsFile);

/*
 * Compresses one 32-bit image into a DDS file: extension and opacity choose the block format,
 * repeated halving builds the mip chain, and the output file is committed only after the
 * compressor succeeds. WriteDdsImage may run on several OpenMP threads at once; each call has its
 * own options, error handler and output, while the construction of the compressor is serialised.
 */
#include "images/DdsImageWriter.h"

#include "ZelSysApp.h"
#include "compile_state/CCompileState.h"
#include "images/CDdsFileOutput.h"
#include "images/DownsampleMip.h"
#include "images/ImagePaths.h"
#include "images/SDDSErrorHandler.h"
#include "images/TextureConverter.h"

#include <QImage>

#include <cerrno>
#include <cstring>
#include <memory>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
const int kAlphaBoostThreshold = 64;

// Thread 0 is the master of a parallel region and also the number given outside one, so a serial
// call reports progress too.
bool IsMasterThread()
{
#ifdef _OPENMP
    return omp_get_thread_num() == 0;
#else
    return true;
#endif
}
} // namespace

SDdsSettings DdsSettingsFor(const std::string& strUpperExtension, bool bOpaque)
{
    SDdsSettings settings;
    const bool bKeepsAlphaApart = strUpperExtension == "DDS3" || strUpperExtension == "DDSN";
    settings.m_eAlphaMode = !bOpaque && !bKeepsAlphaApart ? nvtt::AlphaMode_Transparency : nvtt::AlphaMode_None;
    if (strUpperExtension == "DDSA")
        settings.m_eFormat = nvtt::Format_RGBA;
    else if (strUpperExtension == "DDS3")
        settings.m_eFormat = nvtt::Format_BC5;
    else if (strUpperExtension == "DDSN")
        settings.m_eFormat = nvtt::Format_DXT5n;
    else
        settings.m_eFormat = bOpaque ? nvtt::Format_DXT1 : nvtt::Format_DXT5;
    // Decided from the chosen format, not the extension, so a console format such as "GTF", which
    // falls through to DXT1 or DXT5, also gets the fastest encoder.
    const bool bColourBlocks = settings.m_eFormat == nvtt::Format_DXT1 || settings.m_eFormat == nvtt::Format_DXT5;
    settings.m_eQuality = bColourBlocks ? nvtt::Quality_Fastest : nvtt::Quality_Normal;
    return settings;
}

bool IsDdsFamilyExtension(const std::string& strUpperExtension)
{
    return strUpperExtension == "DDS" || strUpperExtension == "DDSA" || strUpperExtension == "DDS3" ||
           strUpperExtension == "DDSN" || IsConsoleTextureFormat(strUpperExtension);
}

bool WriteDdsImage(const QImage& bgraTopDown, const std::string& strDestination, const std::string& strUpperExtension,
                   bool bOpaque, float fAlphaBoost, bool bNormalMap, CCompileState& state)
{
    const std::string strDdsFile = DdsFileFor(strDestination);
    // The report comes before the cancel test because the answer to it can be a cancel, which must
    // stop this image too.
    if (IsMasterThread())
        state.ReportCurrentStep("Compressing textures");
    if (state.IsCancelled())
        return false;

    ZelSysApp* pApp = ZelSysApp::Instance();
    if (bgraTopDown.isNull() || bgraTopDown.depth() != 32)
    {
        ZelPrintf(pApp, "<error>Could not save texture [%s]: the image is empty or not 32 bits per pixel\n",
                  strDestination.c_str());
        return false;
    }

    const SDdsSettings settings = DdsSettingsFor(strUpperExtension, bOpaque);
    nvtt::InputOptions input;
    input.setAlphaMode(settings.m_eAlphaMode);
    input.setWrapMode(nvtt::WrapMode_Clamp);
    input.setTextureLayout(nvtt::TextureType_2D, bgraTopDown.width(), bgraTopDown.height(), 1);
    input.setMipmapGeneration(true, -1);
    input.setMipmapFilter(nvtt::MipmapFilter_Kaiser);
    input.setNormalizeMipmaps(false);

    // Levels are handed over while both sides exceed 1; the compressor makes
    // the rest itself.
    QImage level = bgraTopDown;
    // A 256 x 64 image hands over six levels, 256 x 64 down to 8 x 2; the next, 4 x 1, ends the
    // loop. Rows of a 32-bit QImage carry no padding, so constBits can be passed as one block.
    for (int nLevel = 0; level.width() > 1 && level.height() > 1; ++nLevel)
    {
        input.setMipmapData(level.constBits(), level.width(), level.height(), 1, 0, nLevel);
        level = DownsampleMip(level, fAlphaBoost, kAlphaBoostThreshold, bNormalMap);
    }

    nvtt::CompressionOptions compression;
    compression.setFormat(settings.m_eFormat);
    compression.setQuality(settings.m_eQuality);

    SDDSErrorHandler errorHandler;
    CDdsFileOutput file(strDdsFile);
    nvtt::OutputOptions output;
    output.setOutputHandler(&file);
    output.setErrorHandler(&errorHandler);

    // Declared outside the critical section so that only the construction is serialised and the
    // compression runs in parallel. All unnamed critical sections share one lock, the converter's
    // included.
    std::unique_ptr<nvtt::Compressor> pCompressor;
#pragma omp critical
    {
        pCompressor = std::make_unique<nvtt::Compressor>();
        pCompressor->enableCudaAcceleration(false);
    }
    // Cleared so that a value left by an earlier call is not taken for the reason of this failure.
    errno = 0;
    bool bWritten = pCompressor->process(input, compression, output);
    const bool bCompressed = bWritten;
    if (bWritten)
        bWritten = file.Commit();
    else
        file.Discard();
    if (!bWritten)
    {
        // Saved before ZelPrintf, whose own calls may change errno.
        const int nError = errno;
        ZelPrintf(pApp, "<error>Could not save texture [%s]: %s\n", strDestination.c_str(),
                  !bCompressed ? "the compressor failed" : nError != 0 ? std::strerror(nError) : "the file could not be written");
        return false;
    }
    return true;
}

std::string DdsFileFor(const std::string& strDestination)
{
    return PathWithoutExtension(strDestination) + ".dds";
}

#pragma once

#include <nvtt/nvtt.h>

#include <string>

class CCompileState;
class QImage;

// How a DDS-family extension is compressed.
struct SDdsSettings
{
    nvtt::Format m_eFormat = nvtt::Format_DXT1;
    nvtt::AlphaMode m_eAlphaMode = nvtt::AlphaMode_None;
    nvtt::Quality m_eQuality = nvtt::Quality_Normal;
};

// "DDSA" uncompressed RGBA, "DDS3" BC5, "DDSN" DXT5n, every other extension
// DXT1 when opaque and DXT5 otherwise. Alpha counts as transparency unless the
// image is opaque or the extension is "DDS3" or "DDSN".
//
// Quality "normal", except for DXT1 and DXT5: the compressor's normal-quality
// colour-block encoder (nvtt 2.0.8) reads uninitialised stack memory into
// the block indices, so the same image compresses differently from call to
// call and thread to thread; its fastest encoder is deterministic.
SDdsSettings DdsSettingsFor(const std::string& strUpperExtension, bool bOpaque);

// The extensions written through a DDS file: "DDS", "DDSA", "DDS3", "DDSN"
// and the console formats.
bool IsDdsFamilyExtension(const std::string& strUpperExtension);

// Compresses a top-down image of B, G, R, A bytes into the DDS file beside the
// destination (its path up to the last '.' + ".dds") with a mip chain made by
// DownsampleMip: alpha boosted by fAlphaBoost below 64 pixels, normal maps
// renormalised. Progress is reported from the master thread only; a cancel
// answer or a set cancel flag stops before anything is written, silently. A
// failed compression prints "<error>Could not save texture [%s]\n". True when
// the DDS file was written; a console format's converter is run afterwards
// by the caller (ConvertDdsFile).
bool WriteDdsImage(const QImage& bgraTopDown, const std::string& strDestination, const std::string& strUpperExtension,
                   bool bOpaque, float fAlphaBoost, bool bNormalMap, CCompileState& state);

// The DDS file WriteDdsImage writes for a destination.
std::string DdsFileFor(const std::string& strDestination);

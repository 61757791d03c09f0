#pragma once

#include "shaders/ShaderPlatform.h"

#include <string>

struct SVrt70ExporterConfig;

// What the written .vrt files of a run are made for, and what a raw tree's
// run-time tree is called.

// The first requested platform in table order; DirectX_9 when none is.
ShaderPlatform OutputPlatform(const SVrt70ExporterConfig& config);
// True for the platforms whose files are big-endian: Xbox_360 and PlayStation_3.
bool IsBigEndianPlatform(ShaderPlatform ePlatform);
// The bare name of a raw tree file: the part behind its last '/' or '\',
// then the part of that before its last '.'. Names of any length.
std::string RawTreeName(const std::string& strRawTreeFilename);

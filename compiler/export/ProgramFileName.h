#pragma once

#include <string>

// The file name a program of the suite has on this platform, from the name
// it is known by elsewhere ("VRT_7x_Exporter.exe"): without ".exe" here.
std::string HostProgramFileName(const std::string& strProgram);

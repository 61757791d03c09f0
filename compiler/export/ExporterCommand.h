#pragma once

#include "export/SExporterCommand.h"
#include "export/SExporterDescriptor.h"

#include <string>
#include <vector>

// The exporter utility "VRT_7x_Exporter" in the application folder: the
// switch words, "-dxtn" when normal-map pages are DXT5n, then the raw tree
// files.
SExporterCommand BuildUtilityExporterCommand(const std::string& strAppFolder, const std::string& strSwitches,
                                             bool bNormalMapDxt5n, const std::vector<std::string>& vRawFiles);

// A mesh exporter of the exporters folder: its executable from the "x64/"
// sub-folder when it lies there, else from the folder itself; its extra
// arguments split into words (double quotes group words), then the raw
// tree files.
SExporterCommand BuildMeshExporterCommand(const std::string& strExportersFolder,
                                          const SExporterDescriptor& descriptor,
                                          const std::vector<std::string>& vRawFiles);

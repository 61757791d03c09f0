#pragma once

#include "raw/RawTree.h"
#include "convert/TreeData70.h"
#include "run/Vrt70ExporterConfig.h"

#include <cstdint>
#include <string>
#include <vector>

// One run of the exporter: the command line's raw tree files and settings.
// The program's entry holds it from after the application object is created
// until before that object is destroyed.
class CVrt70Exporter
{
public:
    // Raw tree file names in command-line order, relative ones taken from
    // the program's folder.
    std::vector<std::string>    m_vRawTreeFilenames;
    // The loaded raw trees and their run-time trees, index for index with the
    // file names (sized by the export run). A raw tree that failed to load
    // keeps m_bLoaded false.
    std::vector<SRawTree>       m_vRawTrees;
    std::vector<Verdaxion::STreeData70> m_vTrees70;
    // "-coordsys": 0 right-handed Z-up, 1 right-handed Y-up, 2 left-handed
    // Z-up, 3 left-handed Y-up; 4 and 5 are accepted as well.
    int32_t                     m_nCoordSys = 0;
    SVrt70ExporterConfig        m_sConfig;
    // "-report": 0 concise, 1 detailed, 2 very detailed.
    int32_t                     m_nReportLevel = 0;
};

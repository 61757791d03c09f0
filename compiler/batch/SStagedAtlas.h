#pragma once

#include "export/StagedOutputFolder.h"

#include <memory>
#include <string>
#include <vector>

// One atlas of a compile run: the folder its output is written into until
// the run puts it in place, the raw tree files written there, and whether
// anything of the atlas failed (then nothing of it replaces the old output).
struct SStagedAtlas
{
    std::string m_strName;
    std::unique_ptr<StagedOutputFolder> m_pFolder;
    std::vector<std::string> m_vRawFiles;
    bool m_bFailed = false;
};

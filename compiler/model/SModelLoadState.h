#pragma once

#include <cstdint>
#include <string>

// What one model load keeps beside the tree record while it reads: the file
// and its folder, and the faults it reports once at the end.
struct SModelLoadState
{
    std::string m_strFileName;    // "Tree:Filename", as the messages name it
    std::string m_strModelFolder; // relative texture names resolve against it
    int32_t m_nDamagedSkins = 0;  // skins whose counts or indices do not fit their data
    int32_t m_nRefusedLodLevel = -1; // the first LOD level beyond the limit, -1 for none
    // The first number the file holds that no model may (not finite, or a
    // coordinate beyond the limit): where and as written; empty for none.
    std::string m_strBadNumberElement;
    std::string m_strBadNumberValue;
};

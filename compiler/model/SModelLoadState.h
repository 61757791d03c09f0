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
    // The material that the geometry of a model defining no material is
    // read under; -1 until such geometry is read.
    int32_t m_nUntexturedMaterial = -1;
    // What the Tree node says of its file: 1 geometry embedded, 0 not, -1
    // not said (the advice for a file without geometry follows it).
    int32_t m_nGeometryEmbedded = -1;
    // The first number the file holds that no model may (not finite, or a
    // coordinate beyond the limit): where and as written; empty for none.
    std::string m_strBadNumberElement;
    std::string m_strBadNumberValue;
};

#pragma once

// Trees and parse helpers shared by the run-time reader tests.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Core/Core.h"
#include "Core/Geometry.h"
#include "VrtTestWriter.h"

namespace VrtTest
{

// A tree that uses every section: two LODs, three render states (float, half
// and byte positions; one with a 3-byte vertex so that 32-bit indices lie
// unaligned), depth-prepass states, bones, collision objects, billboards with
// a cutout and a horizontal billboard. Its file ends without padding.
Tree StandardTree(void);

// The smallest complete tree: one render state with float positions, one LOD
// with one draw call of three vertices.
Tree SmallTree(void);

// Parses an exactly sized copy of the first uiLength bytes, so that any read
// past the end meets the address sanitizer.
struct Parsed
{
    std::unique_ptr<unsigned char[]>    m_pBytes;
    Verdaxion::CCore                    m_cTree;
    Verdaxion::STreeGeometry            m_sGeometry;
    bool                                m_bOk = false;
    std::vector<std::string>            m_vMessages;
};
std::unique_ptr<Parsed> Parse(const std::vector<uint8_t>& vBytes, size_t uiLength = size_t(-1));

// Loads the bytes through a file and CCore::LoadTree; the messages queued by
// the load are returned.
bool LoadThroughFile(const std::vector<uint8_t>& vBytes, const std::string& strPath, Verdaxion::CCore& cTree,
                     float fScale, std::vector<std::string>& vMessages);

} // namespace VrtTest

// The exporter's LOD geometry files: a raw tree file of one material and two
// levels loads with the input bytes as its "_LOD0.bin" file beside it
// (SRawTree::LoadRawTreeXml reads the file, then checks the geometry).

#include "FuzzInput.h"
#include "raw/RawTree.h"

#include <cstdint>
#include <cstring>

namespace
{
// Material 5 for the blocks to name, two levels for the file to replace.
const char* const kRawTree =
    "<?xml version=\"1.0\"?>\n"
    "<VerdaxionRaw><Materials Count=\"1\"><Material ID=\"5\" Name=\"Bark\"/></Materials>"
    "<Lods Count=\"2\" LodEnabled=\"true\" Near=\"1\" Far=\"10\"><Lod Level=\"0\"/><Lod Level=\"1\"/></Lods>"
    "</VerdaxionRaw>\n";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const std::string s_strTree =
        fuzz::WriteScratchFile("tree.xml", reinterpret_cast<const uint8_t*>(kRawTree), std::strlen(kRawTree));
    fuzz::WriteScratchFile("tree_LOD0.bin", pData, nSize);
    SRawTree tree;
    tree.LoadRawTreeXml(s_strTree);
    return 0;
}

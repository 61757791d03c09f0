// The exporter's raw tree file: SRawTree::LoadRawTreeXml of an XML file
// written from the input bytes, with no LOD geometry file beside it.

#include "FuzzInput.h"
#include "raw/RawTree.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string strPath = fuzz::WriteScratchFile("tree.xml", pData, nSize);
    SRawTree tree;
    tree.LoadRawTreeXml(strPath);
    return 0;
}

// The Compiler's own model file reader: a tree named after a file written
// from the input bytes loads it (CSettingsTree::ReadModelFile through the
// load a changed file name starts), every node, skin, material, wind and
// collision object block included.

#include "FuzzInput.h"
#include "RecordingSysApp.h"
#include "ZelProperty.h"
#include "settings/CSettingsTree.h"

#include <cstdint>

namespace
{
class FuzzTree : public CSettingsTree
{
public:
    void Load(const std::string& strPath)
    {
        ZelProperty* pFile = GetPropertyByNumber(FILENAME);
        pFile->SetString(strPath.c_str());
        // Reading a changed property brings the tree up to date: the load.
        (void)pFile->GetString();
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static RecordingSysApp s_app;
    const std::string strPath = fuzz::WriteScratchFile("input.vpm", pData, nSize);
    {
        FuzzTree tree;
        tree.Load(strPath);
    }
    s_app.ClearRecords();
    return 0;
}

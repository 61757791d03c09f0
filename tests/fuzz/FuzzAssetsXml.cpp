// The library's "Assets" element read from untrusted text into a fresh
// library, then written and read again as an undo would, in place.

#include "FuzzHost.h"
#include "FuzzInput.h"
#include "ZelMasterXMLInterface.h"
#include "assets/CAssets.h"

#include <cstdint>
#include <cstdlib>

namespace
{
// Whole faces, every index naming a vertex of its level.
void CheckMeshes(const CAssets& assets)
{
    for (const SMeshAsset& mesh : assets.GetMeshes())
    {
        for (const SMeshLod& lod : mesh.Lods)
        {
            if (lod.Indices.size() % 3 != 0 || lod.QuadIndices.size() % 4 != 0)
                std::abort();
            for (const std::vector<uint32_t>* pList : {&lod.Indices, &lod.QuadIndices})
            {
                for (uint32_t i : *pList)
                {
                    if (i >= lod.Vertices.size())
                        std::abort();
                }
            }
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzHost& host = FuzzHost::Get();
    ZelMasterXMLInterface xml;
    if (fuzz::LoadXmlText(xml, pData, nSize))
    {
        CAssets assets(nullptr);
        xml.SetBookmark();
        assets.ReadXml(xml);
        xml.ReturnToBookmark();
        CheckMeshes(assets);

        ZelMasterXMLInterface again;
        again.New("Assets");
        again.SetBookmark();
        assets.WriteXml(again, false);
        again.ReturnToBookmark();
        host.m_bApplyingUndo = true;
        again.SetBookmark();
        assets.ReadXml(again);
        again.ReturnToBookmark();
        host.m_bApplyingUndo = false;
        CheckMeshes(assets);
    }
    host.ClearRecords();
    return 0;
}

// The OBJ reader on the input held in memory (with the switches mesh loading
// sets), then the rest of a mesh load on what it read: finishing, agreeing
// triangle and quad lists, radii and the unwrap check.

#include "FuzzHost.h"
#include "ZelTextScanner.h"
#include "assets/CAssets.h"
#include "assets/MeshFinishing.h"
#include "assets/MeshUnwrapCheck.h"
#include "assets/ObjMeshFile.h"

#include <cstdint>
#include <cstdlib>

namespace
{
// Whole faces, every index naming a vertex of the level.
void CheckLists(const SMeshLod& lod)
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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzHost& host = FuzzHost::Get();
    SMeshAsset mesh;
    ZelTextScanner scanner;
    scanner.SetNumbersAsReals(true);
    scanner.SetSpaceSeparates(true);
    scanner.SetQuotedStrings(true);
    scanner.OpenMemory(reinterpret_cast<const char*>(pData), nSize);
    ReadObjMeshLod(scanner, mesh, 0, "fuzz.obj");
    CheckLists(mesh.Lods[0]);
    CAssets::SyncLodIndexLists(mesh.Lods[0], false);
    CheckLists(mesh.Lods[0]);
    FinishMeshLod(mesh, 0);
    CAssets::ComputeVertexRadii(mesh.Lods[0]);
    CheckUnwrappedUVs(mesh, 0);
    CheckLists(mesh.Lods[0]);
    host.ClearRecords();
    return 0;
}

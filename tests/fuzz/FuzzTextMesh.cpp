// The text mesh reader on the input held in memory, then the rest of a mesh
// load on what it read: finishing, quad pairing and the unwrap check.

#include "FuzzHost.h"
#include "ZelTextScanner.h"
#include "assets/MeshFinishing.h"
#include "assets/MeshQuads.h"
#include "assets/MeshUnwrapCheck.h"
#include "assets/TextMeshFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzHost& host = FuzzHost::Get();
    SMeshAsset mesh;
    ZelTextScanner scanner;
    scanner.OpenMemory(reinterpret_cast<const char*>(pData), nSize);
    ReadTextMeshLod(scanner, mesh, 0, "fuzz.vqm");
    // Whole triangles, every index naming a vertex read.
    const SMeshLod& lod = mesh.Lods[0];
    if (lod.Indices.size() % 3 != 0)
        std::abort();
    for (uint32_t i : lod.Indices)
    {
        if (i >= lod.Vertices.size())
            std::abort();
    }
    FinishMeshLod(mesh, 0);
    BuildQuadIndices(mesh.Lods[0]);
    if (mesh.Lods[0].QuadIndices.size() % 4 != 0)
        std::abort();
    CheckUnwrappedUVs(mesh, 0);
    host.ClearRecords();
    return 0;
}

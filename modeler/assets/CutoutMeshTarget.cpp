#include "assets/CutoutMeshTarget.h"

#include "assets/CAssets.h"
#include "assets/SMeshAsset.h"

int PrepareCutoutMesh(CAssets& assets, int nReplaceIndex, const std::string& strName)
{
    if (nReplaceIndex < -1 || (nReplaceIndex >= 0 && static_cast<size_t>(nReplaceIndex) >= assets.GetMeshes().size()))
        return -1;
    const int nMesh = nReplaceIndex == -1 ? static_cast<int>(assets.AddMesh(strName, -1)) : nReplaceIndex;
    SMeshAsset* pMesh = assets.GetMeshAt(static_cast<size_t>(nMesh));
    if (pMesh == nullptr)
        return -1;
    // The card is written into the library file; its triangles are already
    // wound and lit as generated.
    pMesh->Embedded = true;
    pMesh->FixWinding = false;
    pMesh->FlipNormals = false;
    pMesh->Weight = 1.0f;
    pMesh->CollisionScale = 1.0f;
    return nMesh;
}

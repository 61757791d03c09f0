#pragma once

#include "ZelAxisAngle.h"
#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "assets/CAssets.h"
#include "forces/CForceObject.h"
#include "model/TreeModel.h"

#include <string>

// An included mesh force with the material over one triangle with corners
// (0, 0, 0), (1, 0, 0) and (0, 1, 0) whose normals (0, 0, 2) are twice too
// long, at two levels of detail, moved by (0, 0, 5) and turned a quarter
// about X (+Z turns to -Y, +Y to +Z). Its occlusion values make the
// unoccluded shading factor (1 + 0 - 0.5) x 0.5 + 0.5 = 0.75. The mesh's
// first level comes back in *ppLod when asked for.
inline CForceObject* AddTriangleMeshForce(CTreeModel& model, const char* pName, int nMaterial,
                                          SMeshLod** ppLod = nullptr)
{
    CAssets& assets = model.GetAssets();
    SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh("Triangle", -1));
    SMeshLod& lod = mesh.Lods[0];
    const float afCorners[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    for (const auto& corner : afCorners)
    {
        SMeshVertex v;
        v.Position = ZelVector3(corner[0], corner[1], 0.0f);
        v.Normal = ZelVector3(0, 0, 2);
        v.Tangent = ZelVector3(0, 1, 0);
        v.Binormal = ZelVector3(1, 0, 0);
        v.TexCoords[0] = 0.5f + corner[0];
        v.TexCoords[1] = 0.25f + corner[1];
        v.TexCoords2[0] = corner[1];
        v.TexCoords2[1] = corner[0];
        v.LightmapTexCoords[0] = 0.5f * corner[0];
        v.LightmapTexCoords[1] = 0.5f * corner[1];
        lod.Vertices.push_back(v);
    }
    lod.Indices = {0, 1, 2};
    lod.OrigScale = 1.0f;
    if (ppLod != nullptr)
        *ppLod = &lod;

    auto* pForce = new CForceObject(&model.GetForceModel());
    model.GetForceRegistry().AddForce(pForce, pName);
    pForce->FindProperty("Force:Type")->SetInt(CForceObject::kMesh);
    AssetLibrary::AssetList meshes;
    assets.GetMeshList(meshes);
    pForce->SetMeshList(meshes);
    pForce->SetMaterialList({{"Bark", nMaterial}});
    pForce->FindProperty("Mesh:Mesh")->SetInt(mesh.ID);
    pForce->FindProperty("Mesh:Material:Material")->SetInt(nMaterial);
    pForce->FindProperty("Mesh:Include in model")->SetBool(true);
    pForce->FindProperty("Mesh:Material:Ambient Occlusion:Offset")->SetFloat(0.0);
    pForce->FindProperty("Mesh:Material:Ambient Occlusion:Contrast")->SetFloat(0.5);
    pForce->FindProperty("Mesh:Material:Ambient Occlusion:Min")->SetFloat(0.1);
    pForce->FindProperty("Mesh:Material:Ambient Occlusion:Max")->SetFloat(1.0);
    pForce->SetTranslation({0, 0, 5});
    pForce->SetRotation(ZelAxisAngle(1, 0, 0, 90));
    // The view places the object by its local matrix.
    ZelMatrix4 matPlace;
    pForce->GetMatrix(matPlace);
    pForce->SetLocalMatrix(matPlace);
    pForce->UpdateFromProperties();
    pForce->SetLodCount(2, true);
    // A change of kind named the force after it.
    pForce->SetName(pName);
    return pForce;
}

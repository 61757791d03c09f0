#pragma once

// A mesh force over a mesh asset made from the given triangles (model units,
// scale 1), with a material of the model's assets: adding a force drops
// material ids the assets lack. An ambient occluder; included in the model
// when asked.

#include "ZelProperty.h"
#include "assets/CAssets.h"
#include "forces/CForceObject.h"
#include "model/TreeModel.h"

#include <cstdint>
#include <vector>

inline CForceObject* AddMeshForce(CTreeModel& model, const std::vector<ZelVector3>& positions,
                                  const std::vector<ZelVector3>& normals, const std::vector<uint32_t>& indices,
                                  bool bIncluded)
{
    CAssets& assets = model.GetAssets();
    const int nMaterial = assets.GetMaterialAt(assets.AddMaterial("Bark", -1))->ID;
    SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh("Mesh", -1));
    SMeshLod& lod = mesh.Lods[0];
    for (size_t i = 0; i < positions.size(); ++i)
    {
        SMeshVertex v;
        v.Position = positions[i];
        v.Normal = normals[i];
        lod.Vertices.push_back(v);
    }
    lod.Indices = indices;
    lod.OrigScale = 1.0f;
    auto* pForce = new CForceObject(&model.GetForceModel());
    model.GetForceRegistry().AddForce(pForce, "Mesh");
    pForce->FindProperty("Force:Type")->SetInt(CForceObject::kMesh);
    AssetLibrary::AssetList meshes;
    assets.GetMeshList(meshes);
    pForce->SetMeshList(meshes);
    pForce->FindProperty("Mesh:Mesh")->SetInt(mesh.ID);
    model.GetAssetTools().RefreshMaterialLists(true, true);
    pForce->FindProperty("Mesh:Material:Material")->SetInt(nMaterial);
    pForce->FindProperty("Mesh:Ambient occluder")->SetBool(true);
    pForce->FindProperty("Mesh:Include in model")->SetBool(bIncluded);
    ZelMatrix4 matPlace;
    pForce->GetMatrix(matPlace);
    pForce->SetLocalMatrix(matPlace);
    pForce->UpdateFromProperties();
    pForce->UpdateCachedFrame();
    pForce->SetLodCount(1, true);
    pForce->RebuildLodMeshes();
    pForce->RebuildCollisionSkin();
    return pForce;
}

#pragma once

#include "node/AssetLibrary.h"

// An asset library without assets: empty lists, no masks or meshes, neutral
// materials. Tests derive from it and override the answers they need.
class StubAssetLibrary : public AssetLibrary
{
public:
    void GetMaterialList(AssetList&) const override {}
    void GetMeshList(AssetList&) const override {}
    void GetDisplacementList(AssetList&) const override {}
    void GetMaskList(AssetList&) const override {}
    SMaskAsset* GetMask(int) override { return nullptr; }
    SMeshAsset* GetMesh(int) override { return nullptr; }
    bool IsMeshCollection(int) const override { return false; }
    bool HasMeshCollection() const override { return false; }
    bool MaterialBlendsBranchIntersections(int) const override { return false; }
    float GetMaterialUnwrapScale(int) const override { return 1.0f; }
    void GetMaterialTextureSize(int, int& nWidth, int& nHeight) const override { nWidth = nHeight = 128; }
    bool MaterialHasDetailLayer(int) const override { return false; }
    bool MaterialShowsBackFaces(int) const override { return true; }
    void FlagMaterialUse(int, bool, bool, bool) override {}
    void SetMaterialColorSet(int, int) override {}
    void ResetUnwrapScales() override {}
};

#pragma once

#include "SpineLodFixture.h"

#include "assets/SMaskAsset.h"
#include "node/AssetLibrary.h"
#include "node/NodeDrawModel.h"
#include "node/NodeSkin.h"
#include "meshing/spine/SpinePart.h"

#include <map>

// An asset library whose every displacement source answers 0.5 + slope x u
// at (u, v): the displacement grows around the ring. It knows the masks
// a test gives it.
class RampDisplacementLibrary : public AssetLibrary
{
public:
    void GetMaterialList(AssetList&) const override {}
    void GetMeshList(AssetList&) const override {}
    void GetDisplacementList(AssetList&) const override {}
    void GetMaskList(AssetList&) const override {}
    SMaskAsset* GetMask(int nId) override
    {
        const auto it = m_masks.find(nId);
        return it != m_masks.end() ? &it->second : nullptr;
    }
    float SampleDisplacement(int, int, float fU, float) const override { return 0.5f + m_fSlope * fU; }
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

    float m_fSlope = 0.3f;
    std::map<int, SMaskAsset> m_masks;
};

// The drawing state as far as the branch surface reads it: quads or not.
class QuadsDrawModel : public NodeDrawModel
{
public:
    std::uint32_t GetDrawFlags() const override { return 0; }
    bool GetQuadBranches() const override { return m_bQuads; }
    bool GetQuadSubdivision() const override { return false; }
    bool GetQuadLeaves() const override { return false; }
    int GetCurrentLod() const override { return 0; }
    bool IsPickPass() const override { return false; }
    void BindCategoryShader(int, int) override {}
    void UnbindShader(int, int) override {}
    void CommitBoundMaterial() override {}

    bool m_bQuads = false;
};

// Fixture F with "Segments:Style" "Absolute", one length segment, eight
// radial segments (nine ring vertices), no caps and no displacement, under
// a one-level model whose displacement ramps around the ring.
class SpineSurface : public SpineLodFixture
{
protected:
    SpineSurface()
    {
        SetAbsoluteSegments(1);
        SetInt(CSpineNode::kSegmentsRadial, 8);
        SetBool(CSpineNode::kGeometryTypesCap, false);
        SetFloat(CSpineNode::kDisplacementAmount, 0.0f);
        UseModel(1);
        m_model.m_pAssetLibrary = &m_library;
    }
    const NodeSkin& Skin(int nPart = 0) { return *LodPart(0, nPart).m_pBranchSkin; }
    const NodeSkinVertex& Vertex(int nPart, int nPoint, int j)
    {
        const SpineVertex& point = Samples(0, nPart)[static_cast<size_t>(nPoint)];
        return Skin(nPart).GetVertices()[point.m_nFirstRingVertex + j];
    }
    const NodeSkinVertexExtra& Extra(int nPart, int nPoint, int j)
    {
        const SpineVertex& point = Samples(0, nPart)[static_cast<size_t>(nPoint)];
        return Skin(nPart).GetExtras()[point.m_nFirstRingVertex + j];
    }

    RampDisplacementLibrary m_library;
};

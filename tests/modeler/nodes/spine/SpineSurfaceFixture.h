#pragma once

#include "SpineLodFixture.h"

#include "assets/SMaskAsset.h"
#include "../../StubAssetLibrary.h"
#include "node/NodeDrawModel.h"
#include "node/NodeSkin.h"
#include "meshing/spine/SpinePart.h"

#include <map>

// An asset library whose every displacement source answers 0.5 + slope x u
// at (u, v): the displacement grows around the ring. It knows the masks
// a test gives it.
class RampDisplacementLibrary : public StubAssetLibrary
{
public:
    SMaskAsset* GetMask(int nId) override
    {
        const auto it = m_masks.find(nId);
        return it != m_masks.end() ? &it->second : nullptr;
    }
    float SampleDisplacement(int, int, float fU, float) const override { return 0.5f + m_fSlope * fU; }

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

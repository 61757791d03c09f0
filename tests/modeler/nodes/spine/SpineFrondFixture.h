#pragma once

#include "SpineSurfaceFixture.h"
#include "SpineNodeMesher.h"
#include "../../meshing/spine/PlaneMeshLevel.h"

#include "ZelBox.h"
#include "assets/SMeshAsset.h"
#include "meshing/spine/FrondIndices.h"
#include "meshing/spine/FrondMeshes.h"
#include "meshing/spine/FrondNormals.h"
#include "meshing/spine/FrondReplication.h"
#include "meshing/spine/FrondStrip.h"
#include "meshing/spine/SpineMeshSettings.h"
#include "node/NodeDrawModel.h"
#include "node/NodeSkin.h"
#include "node/PackedUnitVector.h"
#include "nodes/spine/SpineFrondProperties.h"
#include "nodes/spine/SpineMeshSettingsReader.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>
#include <map>

// A library that holds the meshes a test gives it; displacement is neutral
// unless the test sets a slope.
class FrondMeshLibrary : public RampDisplacementLibrary
{
public:
    FrondMeshLibrary() { m_fSlope = 0.0f; }
    SMeshAsset* GetMesh(int nId) override
    {
        const auto it = m_meshes.find(nId);
        return it != m_meshes.end() ? &it->second : nullptr;
    }
    std::map<int, SMeshAsset> m_meshes;
};

// The drawing state as the frond stage reads it: quads for branch-type
// geometry (A) and for leaves, fronds and meshes (C).
class FrondDrawModel : public NodeDrawModel
{
public:
    std::uint32_t GetDrawFlags() const override { return 0; }
    bool GetQuadBranches() const override { return m_bQuadBranches; }
    bool GetQuadSubdivision() const override { return false; }
    bool GetQuadLeaves() const override { return m_bQuadLeaves; }
    int GetCurrentLod() const override { return 0; }
    bool IsPickPass() const override { return false; }
    void BindCategoryShader(int, int) override {}
    void UnbindShader(int, int) override {}
    void CommitBoundMaterial() override {}

    bool m_bQuadBranches = false;
    bool m_bQuadLeaves = false;
};

// Fixture F with fronds and without branches: "Segments:Style" "Absolute",
// one length segment (two spine points, so two frond rows), no roll, no
// normal alignment or spread, under a one-level model with a mesh library
// and a drawing state.
class SpineFronds : public SpineLodFixture
{
protected:
    using Frond = SpineFrondProperties;

    SpineFronds()
    {
        SetAbsoluteSegments(1);
        SetBool(CSpineNode::kGeometryTypesBranch, false);
        SetBool(CSpineNode::kGeometryTypesFrond, true);
        SetFloat(Frond::kRoll, 0.0f);
        SetFloat(Frond::kAlignment, 0.0f);
        SetFloat(Frond::kSpread, 0.0f);
        UseModel(1);
        m_model.m_pAssetLibrary = &m_library;
        m_model.m_pDrawModel = &m_draw;
    }
    ~SpineFronds() override
    {
        m_model.m_pAssetLibrary = nullptr;
        m_model.m_pDrawModel = nullptr;
    }

    // The frond mesh id of "Materials:Frond" (without node edits its own
    // value names the mesh).
    void SetFrondMesh(int nId) { SetInt(CSpineNode::kMaterialsFrond, nId); }
    // A mesh of three levels: 3 x 3, 2 x 3 and 2 x 2 vertices over raw
    // x in [x0, x1], y in [0, 4].
    void AddPlaneMesh(int nId, float fX0 = -1.0f, float fX1 = 1.0f)
    {
        SMeshAsset& mesh = m_library.m_meshes[nId];
        mesh.ID = nId;
        mesh.Lods[0] = MakePlaneLevel(3, 3, fX0, fX1, 4.0f);
        mesh.Lods[1] = MakePlaneLevel(2, 3, fX0, fX1, 4.0f);
        mesh.Lods[2] = MakePlaneLevel(2, 2, fX0, fX1, 4.0f);
    }

    // The frond stages on part 0 of level 0, one at a time, as the node runs them.
    void BuildFrondStrip()
    {
        ZelBox bounds;
        FrondStrip::Build(ReadSpineMeshSettings(m_node), FrondStageInput(), LodPart(0, 0).m_vSpine, LodPart(0, 0),
                          *FrondSkin(), bounds, m_node.m_mesh.m_vLods[0].m_fFrondExtent);
    }
    void ComputeFrondNormals()
    {
        FrondNormals::Build(ReadSpineMeshSettings(m_node), FrondStageInput(), LodPart(0, 0).m_vSpine, LodPart(0, 0),
                            *FrondSkin());
    }
    void BuildFrondIndices()
    {
        FrondIndices::Build(ReadSpineMeshSettings(m_node), LodPart(0, 0).m_vSpine, LodPart(0, 0), *FrondSkin());
    }
    void ReplicateFronds()
    {
        ZelBox bounds;
        FrondReplication::Build(ReadSpineMeshSettings(m_node), FrondStageInput(), LodPart(0, 0).m_vSpine, LodPart(0, 0),
                                *FrondSkin(), bounds);
    }
    FrondInput FrondStageInput() { return SpineNodeMesher(m_node).m_mesher.GatherFrondInput(0, 0.0f, 0); }

    NodeSkin* FrondSkin(int nLevel = 0, int nPart = 0) { return LodPart(nLevel, nPart).m_pFrondSkin.get(); }
    NodeSkin* MeshSkin(int nLevel = 0, int nPart = 0) { return LodPart(nLevel, nPart).m_pFrondMeshSkin.get(); }
    static ZelVector3 At(const float* p) { return ZelVector3::Load(p); }
    // Row i of the frame of spine point k of level 0's part 0: the rows of a
    // frond run along row 1 (the frame turned 90 degrees about the spine),
    // and a flat frond faces -row 0.
    ZelVector3 FrameRow(int i, size_t k = 0) { return ZelVector3::Load(Samples(0, 0)[k].m_mFrame.m_af + 3 * i); }

    FrondMeshLibrary m_library;
    FrondDrawModel m_draw;
};

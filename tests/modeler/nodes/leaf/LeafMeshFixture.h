#pragma once

#include "LeafGeometryFixture.h"

#include "ZelMatrix3.h"
#include "assets/CAssets.h"
#include "assets/SMeshAsset.h"
#include "node/CNodeForce.h"

#include <cmath>
#include <initializer_list>

// A force whose output a test chooses, of a chosen force type.
class LeafTestForce : public CNodeForce
{
public:
    const char* GetForceName() const override { return "push"; }
    ZelGuid GetForceId() const override { return ZelGuid{{7u, 7u, 7u, 7u}}; }
    int GetMeshAssetId() const override { return -1; }
    void SetUsed(bool) override {}
    int GetForceType() const override { return m_nType; }
    void ApplyForce(float fStrength, const ZelVector3&, const ZelMatrix3&, const ZelVector3&, const ZelMatrix3&,
                    const ZelVector3&, const ZelVector3&, ZelVector3& vResult) const override
    {
        vResult = m_vPush * fStrength;
    }

    int m_nType = 0;
    ZelVector3 m_vPush;
};

// Mesh leaves on the leaf fixture: the model's asset library holds a small
// mesh whose level k has 5 - k vertices (vertex 0 at the origin, the others
// on a lopsided fan in the xy plane), and copies of it with empty coarser
// levels.
class LeafMeshTest : public LeafGeometryTest
{
protected:
    static constexpr int kMesh = 101;             // three levels
    static constexpr int kMeshNoCoarsest = 102;   // level 2 empty
    static constexpr int kMeshFinestOnly = 103;   // levels 1 and 2 empty
    static constexpr float kOrigScale = 2.5f;

    void SetUp() override
    {
        LeafGeometryTest::SetUp();
        m_parent.Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
        AddMesh(kMesh, 3);
        AddMesh(kMeshNoCoarsest, 2);
        AddMesh(kMeshFinestOnly, 1);
    }

    void AddMesh(int nId, int nLevels)
    {
        CAssets& assets = m_model.GetAssets();
        const unsigned nIndex = assets.AddMesh("Mesh " + std::to_string(nId), nId);
        SMeshAsset* pMesh = assets.GetMeshAt(nIndex);
        ASSERT_NE(nullptr, pMesh);
        pMesh->WindX = 0.0f;
        pMesh->WindY = 1.0f;
        pMesh->WindZ = 0.0f;
        pMesh->RippleDirX = 1.0f;
        for (int k = 0; k < SMeshAsset::kLodCount; ++k)
        {
            SMeshLod& lod = pMesh->Lods[k];
            lod = SMeshLod();
            lod.OrigScale = kOrigScale;
            if (k < nLevels)
                FillLevel(lod, 5 - k);
        }
    }

    static void FillLevel(SMeshLod& lod, int nVertices)
    {
        for (int i = 0; i < nVertices; ++i)
        {
            SMeshVertex v;
            if (i > 0)
            {
                const float a = 0.3f + 1.4f * static_cast<float>(i - 1);
                v.Position = ZelVector3(std::cos(a) * (0.5f + 0.1f * i), std::sin(a), 0.05f * i);
            }
            v.Normal = ZelVector3(0.0f, 0.0f, 1.0f);
            v.Tangent = ZelVector3(1.0f, 0.0f, 0.0f);
            v.Binormal = ZelVector3(0.0f, 1.0f, 0.0f);
            v.TexCoords[0] = v.Position.x;
            v.TexCoords[1] = v.Position.y;
            v.TexCoords2[0] = 0.5f * v.Position.x;
            v.TexCoords2[1] = 0.25f;
            v.LightmapTexCoords[0] = 0.1f * static_cast<float>(i);
            v.LightmapTexCoords[1] = 0.75f;
            lod.Vertices.push_back(v);
        }
        for (int i = 1; i + 1 < nVertices; ++i)
        {
            for (int j : {0, i, i + 1})
                lod.Indices.push_back(static_cast<uint32_t>(j));
            for (int j : {0, i, i + 1, i + 1})
                lod.QuadIndices.push_back(static_cast<uint32_t>(j));
        }
        CAssets::ComputeVertexRadii(lod);
    }

    // A mesh leaf without lighting passes or jitter, so its skin shows the
    // orientation and mesh alone.
    CLeafNode* AddMeshLeaf(int nMesh, uint32_t uiSeedId = 1)
    {
        CLeafNode* pLeaf = AddLeaf(uiSeedId);
        pLeaf->Records().SetSecondaryValue(CLeafNode::kLeavesType, ZelVariant::FromInt(nMesh));
        Set(pLeaf, CLeafNode::kLocalSmoothing, 0.0f);
        Set(pLeaf, CLeafNode::kGlobalSmoothing, 0.0f);
        return pLeaf;
    }

    static void SetOption(CLeafNode* pLeaf, int nIndex, int nOption)
    {
        pLeaf->SetRecordValue(nIndex, ZelVariant::FromInt(nOption), nullptr);
    }

    // Season on at position fPosition (frame over end frame).
    void SetSeason(bool bOn, float fPosition)
    {
        TreeCompute::TimelineData data = m_model.GetCompute().GetTimelineState();
        data.m_bSeason = bOn;
        data.m_uiEndFrame = 1000;
        data.m_uiCurrentFrame = static_cast<uint32_t>(std::lround(fPosition * 1000.0f));
        m_model.GetCompute().SetTimelineState(data);
    }

    static ZelVector3 PositionOf(const NodeSkin& skin, uint32_t i)
    {
        return ZelVector3::Load(skin.GetVertices()[i].m_afPosition);
    }
};

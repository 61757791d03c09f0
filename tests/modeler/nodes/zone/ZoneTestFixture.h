#pragma once

#include "../../model/ModelTestFixture.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelProperty.h"
#include "assets/SMeshAsset.h"
#include "node/NodePropertyRecord.h"
#include "nodes/zone/ZoneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// A parent that places every child at one point with one frame, answers a
// set radius (0.85 x r, or negative for none) and fixed wind data, and
// remembers where wind data was asked for.
class ZoneParent : public CPlaceholderNode
{
public:
    ZoneParent() : CPlaceholderNode("Spine")
    {
        m_frame.SetIdentity();
        m_vStart = ZelVector3(1.0f, 2.0f, 3.0f);
    }

    float GetLength() const override { return m_fLength; }
    bool ComputeChildFrame(float, float, ZelVector3& vPosition, ZelMatrix3& matFrame, ZelMatrix3& matStartFrame,
                           float& fBaseDistance, PlacementContext*, uint32_t, CNodeGenerator*, bool) override
    {
        vPosition = m_vStart;
        matFrame = m_frame;
        matStartFrame = m_frame;
        fBaseDistance = 0.0f;
        return true;
    }
    float GetRadiusAt(float, uint32_t, float& fFullRadius) const override
    {
        fFullRadius = m_fRadiusAnswer;
        return m_fRadiusAnswer;
    }
    void GetWindDataAt(float afResult[4], float fPercent, uint32_t, int& nCount) const override
    {
        if (m_bRecordWind)
            m_vWindAskedAt.push_back(fPercent);
        for (int i = 0; i < 4; ++i)
            afResult[i] = 0.25f * static_cast<float>(i + 1);
        nCount = 1;
    }

    ZelVector3 m_vStart;
    ZelMatrix3 m_frame;
    float m_fLength = 1.0f;
    float m_fRadiusAnswer = -1.0f;
    bool m_bRecordWind = false;
    mutable std::vector<float> m_vWindAskedAt;
};

// A model with one zone generator; zones hang below a fixture-owned parent
// with their generator's values applied.
class ZoneTest : public ::testing::Test
{
protected:
    using Zone = CZoneNode;

    void SetUp() override
    {
        m_pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateZone));
        ASSERT_NE(nullptr, m_pGenerator);
        m_pGenerator->SetName("Zones");
        m_pParent = new ZoneParent();
        m_model.GetRootNode()->AddChild(m_pParent, true);
    }

    // The parent is the fixture's: its zones move to the root before it
    // leaves the tree.
    void TearDown() override
    {
        for (CZoneNode* pZone : m_vZones)
        {
            if (pZone->GetParent() == m_pParent)
            {
                m_pParent->RemoveChild(pZone, false);
                m_model.GetRootNode()->AddChild(pZone, true);
            }
        }
        m_model.GetRootNode()->RemoveChild(m_pParent, false);
        delete m_pParent;
    }

    CZoneNode* AddZone(uint32_t uiSeedId = 0)
    {
        auto* pZone = static_cast<CZoneNode*>(m_pGenerator->CreateNode());
        pZone->m_pGenerator = m_pGenerator;
        pZone->m_uiSeedId = uiSeedId;
        m_pGenerator->AddNode(pZone);
        m_pParent->AddChild(pZone, true);
        m_pGenerator->ApplyPropertiesToNode(pZone, false, true);
        m_vZones.push_back(pZone);
        return pZone;
    }

    static void SetFloat(CZoneNode* pZone, int nIndex, float fValue, ZelBezierSpline* pCurve = nullptr)
    {
        pZone->SetRecordFloat(nIndex, fValue, pCurve);
    }
    static void SetBool(CZoneNode* pZone, int nIndex, bool bValue)
    {
        pZone->SetRecordValue(nIndex, ZelVariant::FromBool(bValue), nullptr);
    }
    // The mesh-table record: material as the value, mesh as the second value.
    static void SetMesh(CZoneNode* pZone, int nMeshId, int nMaterialId = 0)
    {
        pZone->SetRecordValue(Zone::kMeshes, ZelVariant::FromInt(nMaterialId), nullptr);
        pZone->Records().SetSecondaryValue(Zone::kMeshes, ZelVariant::FromInt(nMeshId));
    }

    // A mesh asset with one square of two triangles per filled level, each
    // level a different size so that the level shown can be told apart
    // (level i spans i + 1 units); empty levels stay empty.
    int AddSquareMesh(std::vector<bool> filled = {true, true, true}, bool bCollection = false)
    {
        const unsigned nIndex = m_model.GetAssets().AddMesh("Square", -1);
        SMeshAsset* pMesh = m_model.GetAssets().GetMeshAt(nIndex);
        pMesh->Collection = bCollection;
        for (size_t i = 0; i < filled.size() && i < 3; ++i)
        {
            SMeshLod& lod = pMesh->Lods[i];
            lod.Vertices.clear();
            lod.Indices.clear();
            lod.QuadIndices.clear();
            lod.OrigScale = 2.0f + static_cast<float>(i);
            if (!filled[i])
                continue;
            const float e = static_cast<float>(i + 1);
            const float afCorners[4][2] = {{0, 0}, {e, 0}, {e, e}, {0, e}};
            for (int c = 0; c < 4; ++c)
            {
                SMeshVertex v;
                v.Position = ZelVector3(afCorners[c][0], afCorners[c][1], 0.5f * static_cast<float>(c));
                v.Normal = ZelVector3(0.0f, 0.0f, 1.0f);
                v.Tangent = ZelVector3(1.0f, 0.0f, 0.0f);
                v.Binormal = ZelVector3(0.0f, 1.0f, 0.0f);
                v.TexCoords[0] = afCorners[c][0] / e;
                v.TexCoords[1] = afCorners[c][1] / e;
                v.TexCoords2[0] = 0.5f;
                v.TexCoords2[1] = 0.25f * static_cast<float>(c);
                v.LightmapTexCoords[0] = 0.1f * static_cast<float>(c);
                v.LightmapTexCoords[1] = 0.2f;
                lod.Vertices.push_back(v);
            }
            lod.Indices = {0, 1, 2, 0, 2, 3};
            lod.QuadIndices = {0, 1, 2, 3};
        }
        return pMesh->ID;
    }

    // A curve that holds v0 near 0, v1 around the middle and v2 near 1.
    static void MakeSteps(ZelBezierSpline& curve, float v0, float v1, float v2)
    {
        curve.Clear();
        curve.AddPoint(0.0f, v0, 1.0f, 0.0f, 0.0f);
        curve.AddPoint(0.3f, v0, 1.0f, 0.0f, 0.0f);
        curve.AddPoint(0.35f, v1, 1.0f, 0.0f, 0.0f);
        curve.AddPoint(0.65f, v1, 1.0f, 0.0f, 0.0f);
        curve.AddPoint(0.7f, v2, 1.0f, 0.0f, 0.0f);
        curve.AddPoint(1.0f, v2, 1.0f, 0.0f, 0.0f);
        curve.BuildTable(false);
    }

    ZelProperty* Property(int nIndex) const { return m_pGenerator->GetProperty(static_cast<unsigned>(nIndex)); }
    const CNode::GeneratorProperties& Properties() const { return m_pGenerator->GetDerivedProperties(); }

    static ZelVector3 Row(const ZelMatrix3& frame, int nAxis) { return ZelVector3::Load(frame.m_af + 3 * nAxis); }

    ZelBezierSpline m_curve; // outlives the zones whose records point at it
    ModelTestApp m_app;
    CTreeModel m_model;
    CGenerator* m_pGenerator = nullptr;
    ZoneParent* m_pParent = nullptr; // owned here (TearDown)
    std::vector<CZoneNode*> m_vZones;
};

inline void ExpectNear(const ZelVector3& expected, const ZelVector3& actual, float fTolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, fTolerance);
    EXPECT_NEAR(expected.y, actual.y, fTolerance);
    EXPECT_NEAR(expected.z, actual.z, fTolerance);
}

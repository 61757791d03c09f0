#pragma once

#include "../../model/ModelTestFixture.h"

#include "ZelBezierSpline.h"
#include "model/PlaceholderNode.h"
#include "node/ModelComputeState.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "node/NodeSkinVertex.h"
#include "node/NodeSkinVertexExtra.h"
#include "nodes/leaf/LeafNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A tree model whose compute state a test may replace (the real one is the
// model's own business between computes).
class LeafComputeModel : public CTreeModel
{
public:
    const ModelComputeState& GetComputeState() const override
    {
        return m_pState != nullptr ? *m_pState : CTreeModel::GetComputeState();
    }

    const ModelComputeState* m_pState = nullptr;
};

// The parent a leaf is placed on: children sit along a line with one frame;
// its radius, surface hit and wind data are set by the test, and the last
// ray it was asked for is kept (surface rays come from one thread only).
class LeafTestParent : public CPlaceholderNode
{
public:
    LeafTestParent() : CPlaceholderNode("Spine") { m_matFrame.SetIdentity(); }

    float GetLength() const override { return m_fLength; }
    bool ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                           ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext*, uint32_t,
                           CNodeGenerator*, bool) override
    {
        if (!m_bPlaces)
            return false;
        vPosition = m_vStart + m_vPerStart * fStart + m_vPerAngle * fAngle;
        matFrame = m_childFrame;
        matStartFrame = m_childFrame;
        fBaseDistance = m_fRootDistance;
        return true;
    }
    uint32_t GetGrowthStartStep(float) const override { return m_uiGrowthStart; }
    float GetRadiusAt(float, uint32_t, float& fFullRadius) const override
    {
        fFullRadius = m_fRadius;
        return m_fRadius;
    }
    bool HitTestSurface(const ZelVector3& vOrigin, const ZelVector3& vDirection, float, NodeSkinVertex& hit,
                        NodeSkinVertexExtra&, uint32_t, float fSize, PlacementContext* pContext, int&) override
    {
        ++m_nRays;
        m_vRayOrigin = vOrigin;
        m_vRayDirection = vDirection;
        m_fRaySize = fSize;
        m_pRayContext = pContext;
        if (!m_bHit)
            return false;
        hit = m_hit;
        return true;
    }
    void GetWindDataAt(float afResult[4], float fPercent, uint32_t, int& nCount) const override
    {
        for (int i = 0; i < 4; ++i)
            afResult[i] = m_afWind[i] + fPercent;
        nCount = 1;
    }

    // Where children sit: m_vStart + start x m_vPerStart + angle x m_vPerAngle.
    ZelVector3 m_vStart = ZelVector3(1.0f, 2.0f, 3.0f);
    ZelVector3 m_vPerStart;
    ZelVector3 m_vPerAngle;
    ZelMatrix3 m_childFrame = Identity();
    float m_fLength = 10.0f;
    float m_fRootDistance = 0.0f;
    float m_fRadius = -1.0f;
    uint32_t m_uiGrowthStart = 0; // the frame children start to grow at
    bool m_bPlaces = true;
    bool m_bHit = false;
    NodeSkinVertex m_hit;
    float m_afWind[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // plus the percent asked for
    int m_nRays = 0;
    ZelVector3 m_vRayOrigin;
    ZelVector3 m_vRayDirection;
    float m_fRaySize = 0.0f;
    PlacementContext* m_pRayContext = nullptr;

    static ZelMatrix3 Identity()
    {
        ZelMatrix3 m;
        m.SetIdentity();
        return m;
    }
};

// A model with one leaf generator and a test parent outside the model's
// tree. Leaves made here hold the leaf template's defaults, at start percent
// 0.5; their curve properties hold a flat curve at 1 (as without a curve,
// also once node edits exist, which add their own flat-0 profile).
class LeafGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf));
        ASSERT_NE(nullptr, m_pGenerator);
        m_pGenerator->SetName("Leaves");
        m_pGenerator->PrepareTemplateData();
    }

    CLeafNode* AddLeaf(uint32_t uiSeedId = 1, CNode* pParent = nullptr)
    {
        auto* pLeaf = static_cast<CLeafNode*>(m_pGenerator->CreateNode());
        pLeaf->m_pGenerator = m_pGenerator;
        pLeaf->m_uiSeedId = uiSeedId;
        m_pGenerator->AddNode(pLeaf);
        (pParent != nullptr ? pParent : &m_parent)->AddChild(pLeaf, true);
        if (m_pFlat == nullptr)
            m_pFlat = Preset(1);
        const std::vector<PropertyTemplateRecord>& templ = pLeaf->GetPropertyTemplate();
        for (size_t i = 0; i < templ.size(); ++i)
            pLeaf->SetRecordValue(static_cast<int>(i), templ[i].m_vDefault, templ[i].IsCurve() ? m_pFlat : nullptr);
        pLeaf->m_fAbsoluteStartPercent = 0.5f;
        pLeaf->m_fRelativeStartPercent = 0.5f;
        return pLeaf;
    }

    // Record i's value; its curve is replaced (none by default).
    static void Set(CLeafNode* pLeaf, int nIndex, float fValue, ZelBezierSpline* pCurve = nullptr)
    {
        pLeaf->SetRecordFloat(nIndex, fValue, pCurve);
    }
    static void SetBool(CLeafNode* pLeaf, int nIndex, bool bValue)
    {
        pLeaf->SetRecordValue(nIndex, ZelVariant::FromBool(bValue), nullptr);
    }
    // The node's edit of record i (edits made first, as selecting the node
    // in node-editing mode makes them).
    static ZelProperty* Edit(CLeafNode* pLeaf, int nIndex)
    {
        pLeaf->Edits().PrepareNodeEditing();
        return pLeaf->Records().GetPropertyRecord(nIndex)->GetEditProperty();
    }
    // A curve of one of the numbered preset shapes (3 rises, 4 falls).
    ZelBezierSpline* Preset(int nPreset)
    {
        m_vCurves.push_back(std::make_unique<ZelBezierSpline>());
        m_vCurves.back()->SetPreset(nPreset);
        return m_vCurves.back().get();
    }
    void SetLods(int nCount)
    {
        m_model.GetRootSettings().SetLodEnabled(nCount > 1);
        m_model.GetRootSettings().SetLodCount(nCount);
    }
    // Skeleton and geometry, as the compute runs them.
    static void Compute(CLeafNode* pLeaf)
    {
        pLeaf->ComputeSkeleton();
        pLeaf->ComputeGeometry();
    }
    static ZelVector3 Axis(const ZelMatrix3& m, int n) { return ZelVector3::Load(m.m_af + 3 * n); }

    ModelTestApp m_app;
    std::vector<std::unique_ptr<ZelBezierSpline>> m_vCurves; // outlive the leaves that read them
    LeafComputeModel m_model;
    CGenerator* m_pGenerator = nullptr;
    LeafTestParent m_parent;
    ZelBezierSpline* m_pFlat = nullptr;
};

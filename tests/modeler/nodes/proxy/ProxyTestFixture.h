#pragma once

#include "../../model/ModelTestFixture.h"

#include "ZelBox.h"
#include "assets/SMeshAsset.h"
#include "node/ModelComputeState.h"
#include "node/NodePropertyRecord.h"
#include "meshing/proxy/ProxyBillboardData.h"
#include "nodes/proxy/ProxyNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

// The test host, with a progress display that records its titles and
// steps and can be cancelled at a given step.
class ProxyTestApp : public ModelTestApp
{
public:
    bool BeginProgress(const char* pTitle, int nSteps, bool) override
    {
        m_vTitles.push_back(std::string(pTitle) + " " + std::to_string(nSteps));
        return true;
    }
    bool StepProgress(int, const char* pMessage) override
    {
        m_vSteps.push_back(pMessage);
        return static_cast<int>(m_vSteps.size()) != m_nCancelAt;
    }
    void EndProgress() override { ++m_nEnded; }

    int m_nCancelAt = -1; // 1-based step that answers false
    std::vector<std::string> m_vTitles;
    std::vector<std::string> m_vSteps;
    int m_nEnded = 0;
};

// A tree model whose compute state a test may replace.
class ProxyComputeModel : public CTreeModel
{
public:
    const ModelComputeState& GetComputeState() const override
    {
        return m_pState != nullptr ? *m_pState : CTreeModel::GetComputeState();
    }

    void BindMaterial(int nKind, int nMaterialId) override { m_vBound.emplace_back(nKind, nMaterialId); }

    const ModelComputeState* m_pState = nullptr;
    std::vector<std::pair<int, int>> m_vBound; // (kind, material) per binding
};

// A parent that places every child at one point with one frame (or at none).
class ProxyParent : public CPlaceholderNode
{
public:
    ProxyParent() : CPlaceholderNode("Spine")
    {
        m_frame.SetIdentity();
        m_vStart = ZelVector3(1.0f, 2.0f, 3.0f);
    }

    float GetLength() const override { return m_fLength; }
    bool ComputeChildFrame(float, float, ZelVector3& vPosition, ZelMatrix3& matFrame, ZelMatrix3& matStartFrame,
                           float& fBaseDistance, PlacementContext*, uint32_t, CNodeGenerator*, bool) override
    {
        if (!m_bPlaces)
            return false;
        vPosition = m_vStart;
        matFrame = m_frame;
        matStartFrame = m_frame;
        fBaseDistance = 0.0f;
        return true;
    }

    ZelVector3 m_vStart;
    ZelMatrix3 m_frame;
    float m_fLength = 1.0f;
    bool m_bPlaces = true;
};

// A model with one proxy generator; proxies hang below a fixture-owned
// parent with their generator's values applied.
class ProxyTest : public ::testing::Test
{
protected:
    using Proxy = CProxyNode;

    void SetUp() override
    {
        m_pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateProxy));
        ASSERT_NE(nullptr, m_pGenerator);
        m_pGenerator->SetName("Proxies");
        m_pParent = new ProxyParent();
        m_model.GetRootNode()->AddChild(m_pParent, true);
    }

    // The parent is the fixture's: its proxies move to the root before it
    // leaves the tree.
    void TearDown() override
    {
        for (CProxyNode* pProxy : m_vProxies)
        {
            if (pProxy->GetParent() == m_pParent)
            {
                m_pParent->RemoveChild(pProxy, false);
                m_model.GetRootNode()->AddChild(pProxy, true);
            }
        }
        m_model.GetRootNode()->RemoveChild(m_pParent, false);
        delete m_pParent;
    }

    CProxyNode* AddProxy(uint32_t uiSeedId = 0)
    {
        auto* pProxy = static_cast<CProxyNode*>(m_pGenerator->CreateNode());
        pProxy->m_pGenerator = m_pGenerator;
        pProxy->m_uiSeedId = uiSeedId;
        m_pGenerator->AddNode(pProxy);
        m_pParent->AddChild(pProxy, true);
        m_pGenerator->ApplyPropertiesToNode(pProxy, false, true);
        m_vProxies.push_back(pProxy);
        return pProxy;
    }

    // A proxy with every value fixed (no generator variance in the way).
    CProxyNode* AddPlainProxy(uint32_t uiSeedId = 0)
    {
        CProxyNode* pProxy = AddProxy(uiSeedId);
        SetFloat(pProxy, Proxy::kSpikeHeight, 20.0f);
        SetFloat(pProxy, Proxy::kSpikeRadius, 1.0f);
        for (int i : {Proxy::kUpRotation, Proxy::kOutRotation, Proxy::kRightRotation})
            SetFloat(pProxy, i, 0.0f);
        for (int i : {Proxy::kGlobalScale, Proxy::kSelfScale, Proxy::kWeightScale})
            SetFloat(pProxy, i, 1.0f);
        SetBool(pProxy, Proxy::kAllow, true);
        SetMesh(pProxy, 0);
        return pProxy;
    }

    static void SetFloat(CProxyNode* pProxy, int nIndex, float fValue)
    {
        pProxy->SetRecordFloat(nIndex, fValue, nullptr);
    }
    static void SetBool(CProxyNode* pProxy, int nIndex, bool bValue)
    {
        pProxy->SetRecordValue(nIndex, ZelVariant::FromBool(bValue), nullptr);
    }
    // The mesh record: material as the value, mesh as the second value.
    static void SetMesh(CProxyNode* pProxy, int nMeshId, int nMaterialId = 0)
    {
        pProxy->SetRecordValue(Proxy::kMesh, ZelVariant::FromInt(nMaterialId), nullptr);
        pProxy->Records().SetSecondaryValue(Proxy::kMesh, ZelVariant::FromInt(nMeshId));
    }

    static void Compute(CProxyNode* pProxy)
    {
        pProxy->ComputeSkeleton();
        pProxy->ComputeGeometry();
    }

    // A mesh asset whose level 0 is a tetrahedron of unit size standing on
    // the origin (box x from -0.5 to 0.5), held at scale 2.
    int AddTetrahedronMesh()
    {
        const unsigned nIndex = m_model.GetAssets().AddMesh("Tetrahedron", -1);
        SMeshAsset* pMesh = m_model.GetAssets().GetMeshAt(nIndex);
        SMeshLod& lod = pMesh->Lods[0];
        lod.Vertices.clear();
        lod.QuadIndices.clear();
        const float afCorners[4][3] = {{-0.5f, -0.25f, 0.0f}, {0.5f, -0.25f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}};
        for (int c = 0; c < 4; ++c)
        {
            SMeshVertex v;
            v.Position = ZelVector3(afCorners[c][0], afCorners[c][1], afCorners[c][2]);
            v.Normal = Normalised(ZelVector3(afCorners[c][0], afCorners[c][1], afCorners[c][2] - 0.25f));
            v.Tangent = ZelVector3(1.0f, 0.0f, 0.0f);
            v.Binormal = ZelVector3(0.0f, 1.0f, 0.0f);
            v.TexCoords[0] = 0.25f * static_cast<float>(c);
            v.TexCoords[1] = 1.0f - 0.25f * static_cast<float>(c);
            lod.Vertices.push_back(v);
        }
        lod.Indices = {0, 2, 1, 0, 1, 3, 1, 2, 3, 2, 0, 3};
        const float afExtents[6] = {-0.5f, -0.25f, 0.0f, 0.5f, 0.5f, 1.0f};
        std::copy(afExtents, afExtents + 6, lod.Extents);
        lod.OrigScale = 2.0f;
        return pMesh->ID;
    }

    // A mesh asset whose level 0 holds what the caller gives.
    int AddMesh(std::vector<SMeshVertex> vertices, std::vector<uint32_t> indices)
    {
        const unsigned nIndex = m_model.GetAssets().AddMesh("Mesh", -1);
        SMeshAsset* pMesh = m_model.GetAssets().GetMeshAt(nIndex);
        pMesh->Lods[0].Vertices = std::move(vertices);
        pMesh->Lods[0].Indices = std::move(indices);
        pMesh->Lods[0].QuadIndices.clear();
        return pMesh->ID;
    }

    static ZelVector3 Row(const ZelMatrix3& frame, int nAxis) { return ZelVector3::Load(frame.m_af + 3 * nAxis); }
    static ZelVector3 Position(const NodeSkin& skin, uint32_t i)
    {
        ZelVector3 v = ZelVector3::Load(skin.GetVertices()[i].m_afPosition);
        return skin.IsRelative() ? v + skin.GetAnchor() : v;
    }
    static std::vector<uint32_t> Indices(const NodeSkin& skin)
    {
        return std::vector<uint32_t>(skin.GetIndices(), skin.GetIndices() + skin.GetIndexCount());
    }

    ProxyTestApp m_app;
    ProxyComputeModel m_model;
    CGenerator* m_pGenerator = nullptr;
    ProxyParent* m_pParent = nullptr; // owned here (TearDown)
    std::vector<CProxyNode*> m_vProxies;
};

// Billboard images for the cross: rectangle i at (0.1 i, 0.05 i), 0.1 wide
// and 0.2 high, every third one rotated.
struct TestBillboards
{
    explicit TestBillboards(int nImages)
    {
        for (int i = 0; i < nImages; ++i)
        {
            const float afRect[4] = {0.1f * static_cast<float>(i), 0.05f * static_cast<float>(i), 0.1f, 0.2f};
            m_vRects.insert(m_vRects.end(), afRect, afRect + 4);
            m_vRotated.push_back(i % 3 == 2 ? 1 : 0);
        }
        m_data.m_nImageCount = nImages;
        m_data.m_nRectangleCount = nImages;
        m_data.m_pRectangles = m_vRects.data();
        m_data.m_pRotated = m_vRotated.data();
        m_data.m_fWidth = 4.0f;
        m_data.m_fHeight = 6.0f;
        m_data.m_fBottom = -0.5f;
    }

    std::vector<float> m_vRects;
    std::vector<unsigned char> m_vRotated;
    ProxyBillboardData m_data;
};

inline void ExpectClose(const ZelVector3& expected, const ZelVector3& actual, float fTolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, fTolerance);
    EXPECT_NEAR(expected.y, actual.y, fTolerance);
    EXPECT_NEAR(expected.z, actual.z, fTolerance);
}

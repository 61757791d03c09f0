#pragma once

#include "../spine/SpineFixture.h"

#include "../../node/StandInGenerator.h"
#include "../../node/StandInTreeModel.h"

#include "ZelBezierSpline.h"
#include "ZelVariant.h"
#include "nodes/cage/CageNode.h"
#include "../../StubAssetLibrary.h"
#include "nodes/subdiv/SubDivMeshSettingsReader.h"
#include "nodes/subdiv/SubDivNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// A subdivision branch that places its children at a fixed start (its skin
// is not built in these tests), answers a fixed radius, and records the skin
// attachments and releases its children ask of it.
class PlacingBranch : public CSubDivNode
{
public:
    PlacingBranch()
    {
        m_fLength = 10.0f;
        m_matPlace.SetIdentity();
    }

    bool ComputeChildFrame(float, float, ZelVector3& vPosition, ZelMatrix3& matFrame, ZelMatrix3& matStartFrame,
                           float& fBaseDistance, PlacementContext*, uint32_t, CNodeGenerator*, bool) override
    {
        vPosition = m_vPlace;
        matFrame = m_matPlace;
        matStartFrame = m_matPlace;
        fBaseDistance = 0.0f;
        return m_bPlaces;
    }
    float GetRadiusAt(float, uint32_t, float& fFullRadius) const override
    {
        fFullRadius = m_fChildRadius;
        return m_fChildRadius;
    }
    bool PlacesChildrenOnSkin(ZelVector3& vStart, float&, const ZelMatrix3&, float, float, float,
                              std::vector<SubDivPoint>&, std::vector<int32_t>&) override
    {
        m_vAttached.push_back(vStart);
        return m_bAttach;
    }
    void PrepareSkinPlacement(std::vector<int32_t>& patches) override
    {
        m_vReleased.push_back(patches);
        patches.clear();
    }

    ZelVector3 m_vPlace;
    ZelMatrix3 m_matPlace;
    bool m_bPlaces = true;
    bool m_bAttach = true;
    float m_fChildRadius = 1.5f;
    std::vector<ZelVector3> m_vAttached; // the start of every attachment asked for
    std::vector<std::vector<int>> m_vReleased;
};

// An asset library whose displacement is a function of (source, u, v) and
// whose materials cull back faces when listed.
class SubDivTestLibrary : public StubAssetLibrary
{
public:
    bool MaterialShowsBackFaces(int nId) const override
    {
        for (int nCulling : m_vCulling)
        {
            if (nCulling == nId)
                return false;
        }
        return true;
    }
    float SampleDisplacement(int nSource, int nMaterial, float fU, float fV) const override
    {
        m_vSamples.push_back({static_cast<float>(nSource), static_cast<float>(nMaterial), fU, fV});
        return m_fnSample ? m_fnSample(fU, fV) : 0.5f;
    }

    std::function<float(float, float)> m_fnSample;
    std::vector<int> m_vCulling;
    mutable std::vector<std::vector<float>> m_vSamples;
};

// Every record of a subdivision branch at its template default, without
// curves, so that every curve factor is 1.
inline void ApplySubDivTemplateDefaults(CSubDivNode& node)
{
    const std::vector<PropertyTemplateRecord>& templ = node.GetPropertyTemplate();
    for (size_t i = 0; i < templ.size(); ++i)
        node.SetRecordValue(static_cast<int>(i), templ[i].m_vDefault, nullptr);
}

// Fixture S: a cage on a parent that places it at the origin with identity
// frames; on the cage a branch (template defaults, flat curves, perturbance
// off, 21 spine points, size scalar 1) and a placing branch, which carries a
// child branch set up alike. The cage is placed; nothing else is computed.
class SubDivBranchFixture : public ::testing::Test
{
protected:
    SubDivBranchFixture()
    {
        m_root.AddChild(&m_cage, true);
        m_cage.AddChild(&m_branch, true);
        m_cage.AddChild(&m_parent, true);
        m_parent.AddChild(&m_child, true);
        for (CSubDivNode* pNode : {&m_branch, &m_child})
        {
            ApplySubDivTemplateDefaults(*pNode);
            SetBool(*pNode, CSubDivNode::kPerturbanceEnabled, false);
            SetInt(*pNode, CSubDivNode::kSegmentsAccuracy, 21);
        }
        m_parent.Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
        m_cage.ComputeSkeleton();
    }

    static void SetFloat(CSubDivNode& node, int nIndex, float fValue) { node.SetRecordFloat(nIndex, fValue, nullptr); }
    static void SetInt(CSubDivNode& node, int nIndex, int nValue)
    {
        node.SetRecordValue(nIndex, ZelVariant::FromInt(nValue), nullptr);
    }
    static void SetBool(CSubDivNode& node, int nIndex, bool bValue)
    {
        node.SetRecordValue(nIndex, ZelVariant::FromBool(bValue), nullptr);
    }

    RecordingSysApp m_app;
    SpineTestParent m_root;
    CCageNode m_cage;
    CSubDivNode m_branch;
    PlacingBranch m_parent;
    CSubDivNode m_child;
};

// Fixture S with a skin built on demand; the branch's segment curve is flat,
// so that its rings are evenly spaced (20 length units, 10 segments with the
// absolute style: rings at 0, about 0.1, ..., 1), and its model knows the
// library above.
class SubDivSkinFixture : public SubDivBranchFixture
{
protected:
    SubDivSkinFixture()
    {
        m_flat.SetPreset(1);
        for (CSubDivNode* pNode : {&m_branch, &m_child})
        {
            pNode->SetRecordValue(CSubDivNode::kSegmentsLengthStyle, ZelVariant::FromInt(1), nullptr);
            pNode->SetRecordValue(CSubDivNode::kSegmentsAbsoluteLength, ZelVariant::FromInt(10), &m_flat);
            pNode->SetRecordValue(CSubDivNode::kSegmentsRelativeLength, ZelVariant::FromFloat(20.0f), &m_flat);
            SetFloat(*pNode, CSubDivNode::kSpineLength, 20.0f);
            SetFloat(*pNode, CSubDivNode::kAbsoluteRadius, 2.0f);
            pNode->m_pGenerator = m_pGenerator;
        }
        m_model.m_pAssetLibrary = &m_library;
    }
    ~SubDivSkinFixture() override
    {
        m_branch.m_pGenerator = nullptr;
        m_child.m_pGenerator = nullptr;
    }

    // Skeleton, skin spine and control skin.
    static void Build(CSubDivNode& node)
    {
        node.ComputeSkeleton();
        node.ResetSkin();
        node.BuildSkinSpine(ReadSubDivMeshSettings(node));
        node.BuildControlSkin(ReadSubDivMeshSettings(node));
    }
    // Vertex i of ring j (the seam vertex for i = K).
    static const SubDivPoint& Vertex(const CSubDivNode& node, size_t j, size_t i)
    {
        const size_t K = static_cast<size_t>(node.m_vecSpine[j].m_nRingVertexCount);
        return i < K ? node.m_vecControlVertices[j * K + i] : node.m_vecSeamVertices[j];
    }

    ZelBezierSpline m_flat;
    StandInTreeModel m_model;
    StandInGenerator* m_pGenerator = m_model.AddGenerator("Branches", 2);
    SubDivTestLibrary m_library;
};

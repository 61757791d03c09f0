#pragma once

#include "../../node/StandInNode.h"
#include "RecordingSysApp.h"
#include "ZelVariant.h"
#include "node/DefaultNodePropertyRules.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "nodes/spine/SpineNode.h"

#include <gtest/gtest.h>

#include <vector>

// Material ids a parent hands its children: base + property index; none
// (0) while the base is 0.
class SpineTestParentMaterials : public DefaultNodePropertyRules
{
public:
    explicit SpineTestParentMaterials(const int& nBase)
        : m_nBase(nBase)
    {
    }
    int GetMaterialIndexOf(int nPropertyIndex) const override { return m_nBase != 0 ? m_nBase + nPropertyIndex : 0; }

private:
    const int& m_nBase;
};

// A parent that places its child at a fixed point with fixed frames (the
// origin and the identity by default) and answers fixed radii (-1, none).
class SpineTestParent : public StandInNode
{
public:
    SpineTestParent()
    {
        m_fLength = 10.0f;
        m_matPlace.SetIdentity();
        Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    }

    bool ComputeChildFrame(float, float, ZelVector3& vPosition, ZelMatrix3& matFrame, ZelMatrix3& matStartFrame,
                           float& fBaseDistance, PlacementContext*, uint32_t, CNodeGenerator*, bool) override
    {
        vPosition = m_vPlace;
        matFrame = m_matPlace;
        matStartFrame = m_matPlace;
        fBaseDistance = 0.0f;
        return true;
    }

    float GetRadiusAt(float, uint32_t, float& fFullRadius) const override
    {
        fFullRadius = m_fFullRadius;
        return m_fRadius;
    }

    // Fixed wind data, wind level, growth fraction and materials for a child.
    void GetWindDataAt(float afResult[4], float, uint32_t, int& nCount) const override
    {
        for (int i = 0; i < 4; ++i)
            afResult[i] = m_afWind[i];
        nCount = m_nWindLevel;
    }
    float GetSpineScale() const override { return m_fSpineScale; }
    const NodePropertyRules& GetPropertyRules() const override { return m_materials; }

    // With m_bFloor, the surface is the plane z = m_fFloorZ: a ray going
    // down onto it hits with base coordinates (x, y), detail coordinates
    // (2x, 2y), normal +z, the U spans of m_afFloorUSpan and the kind
    // m_nFloorKind (or by side, as if each half were a fork).
    bool HitTestSurface(const ZelVector3& vOrigin, const ZelVector3& vDirection, float, NodeSkinVertex& hit,
                        NodeSkinVertexExtra& hitExtra, uint32_t, float, PlacementContext*, int& nOut) override
    {
        nOut = m_nFloorKind;
        if (!m_bFloor || vDirection.z >= 0.0f)
            return false;
        const float t = (m_fFloorZ - vOrigin.z) / vDirection.z;
        if (t < 0.0f)
            return false;
        const ZelVector3 vHit = vOrigin + vDirection * t;
        if (m_bFloorKindBySide)
            nOut = vHit.x >= 0.0f ? 1 : 2;
        vHit.Store(hit.m_afPosition);
        hit.m_afTexCoord[0] = vHit.x;
        hit.m_afTexCoord[1] = vHit.y;
        hit.m_afDetailTexCoord[0] = 2.0f * vHit.x;
        hit.m_afDetailTexCoord[1] = 2.0f * vHit.y;
        ZelVector3(0.0f, 0.0f, 1.0f).Store(hit.m_afNormal);
        hitExtra.m_afDetailSource[0] = 2.0f * vHit.x;
        hitExtra.m_afDetailSource[1] = 2.0f * vHit.y;
        for (int k = 0; k < 2; ++k)
        {
            hitExtra.m_afBaseUSpan[k] = m_afFloorUSpan[k];
            hitExtra.m_afDetailUSpan[k] = m_afFloorUSpan[k];
        }
        return true;
    }

    bool m_bFloor = false;
    float m_fFloorZ = 0.0f;
    int m_nFloorKind = 0;
    bool m_bFloorKindBySide = false; // kind 1 for hits at x >= 0, 2 below
    float m_afFloorUSpan[2] = {-100.0f, 100.0f};
    ZelVector3 m_vPlace;
    ZelMatrix3 m_matPlace;
    float m_fRadius = -1.0f;
    float m_fFullRadius = -1.0f;
    float m_afWind[4] = {};
    int m_nWindLevel = 0;
    float m_fSpineScale = 1.0f;
    int m_nMaterialBase = 0; // material id = base + property index; 0: none
    SpineTestParentMaterials m_materials{m_nMaterialBase};
};

// Every record of a spine node at its template default, without curves, so
// that every profile is flat at 1.
inline void ApplySpineTemplateDefaults(CSpineNode& node)
{
    const std::vector<PropertyTemplateRecord>& templ = node.GetPropertyTemplate();
    for (size_t i = 0; i < templ.size(); ++i)
        node.SetRecordValue(static_cast<int>(i), templ[i].m_vDefault, nullptr);
}

// Fixture F: a spine node on a test parent that places it at the origin with
// identity frames and no radius; template defaults, variances 0, no
// perturbance, no bifurcation or break chance, flat profiles, no forces,
// size scalar 1, and no spine-point thinning (its level curve, flat here,
// would thin even the most detailed level, which a generator's rising curve
// spares).
class SpineFixture : public ::testing::Test
{
protected:
    SpineFixture()
    {
        m_parent.AddChild(&m_node, true);
        ApplySpineTemplateDefaults(m_node);
        SetBool(CSpineNode::kSpinePerturbance, false);
        SetFloat(CSpineNode::kBifurcationChance, 0.0f);
        SetFloat(CSpineNode::kSpineBreakChance, 0.0f);
        SetFloat(CSpineNode::kLodOptimization, 0.0f);
    }

    void SetFloat(int nIndex, float fValue) { m_node.SetRecordFloat(nIndex, fValue, nullptr); }
    void SetInt(int nIndex, int nValue) { m_node.SetRecordValue(nIndex, ZelVariant::FromInt(nValue), nullptr); }
    void SetBool(int nIndex, bool bValue) { m_node.SetRecordValue(nIndex, ZelVariant::FromBool(bValue), nullptr); }

    const std::vector<SpineVertex>& Part(int nPart) const
    {
        static const std::vector<SpineVertex> empty;
        return m_node.m_shape.m_apSkeleton[nPart] ? *m_node.m_shape.m_apSkeleton[nPart] : empty;
    }
    bool IsBifurcated() const { return (m_node.m_shape.m_uSpineFlags & SpineShape::kFlagBifurcated) != 0; }

    RecordingSysApp m_app;
    SpineTestParent m_parent;
    CSpineNode m_node;
};

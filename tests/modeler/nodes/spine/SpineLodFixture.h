#pragma once

#include "../../node/StandInGenerator.h"
#include "../../node/StandInTreeModel.h"
#include "CSplineProperty.h"
#include "SpineFixture.h"
#include "ZelBezierSpline.h"
#include "node/NodeSkin.h"
#include "meshing/spine/SpinePart.h"

#include <deque>
#include <memory>
#include <vector>

// A skin of n vertices at (1, 0, z) with z = 1, 2, ...; LOD positions
// equal to the positions, and the side records' pivots at vPivot.
inline std::unique_ptr<NodeSkin> MakeSkin(uint32_t nVertices, const ZelVector3& vPivot)
{
    auto pSkin = std::make_unique<NodeSkin>();
    pSkin->ResizeVertices(nVertices);
    for (uint32_t i = 0; i < nVertices; ++i)
    {
        NodeSkinVertex& vertex = pSkin->GetVertices()[i];
        vertex = NodeSkinVertex();
        const ZelVector3 vPosition(1.0f, 0.0f, static_cast<float>(i + 1));
        vPosition.Store(vertex.m_afPosition);
        vPosition.Store(vertex.m_afLodPosition);
        NodeSkinVertexExtra& extra = pSkin->GetExtras()[i];
        extra = NodeSkinVertexExtra();
        vPivot.Store(extra.m_afAmbientOcclusion);
        extra.m_afAmbientOcclusion[3] = 0.5f;
    }
    return pSkin;
}

// Fixture F with what the geometry compute reads beyond the skeleton: curves
// on records ("Segments:Length" carries its flat distribution curve), and on
// request a model with a level count and compute state, and a generator with
// a level-of-detail basis.
class SpineLodFixture : public SpineFixture
{
protected:
    SpineLodFixture() { SetIntCurve(CSpineNode::kSegmentsLength, 20, 1); }

    ~SpineLodFixture() override { m_node.m_pGenerator = nullptr; }

    // A curve owned by the fixture: a preset, or flat at fValue.
    ZelBezierSpline* Curve(int nPreset)
    {
        m_curves.emplace_back();
        m_curves.back().SetPreset(nPreset);
        return &m_curves.back();
    }
    ZelBezierSpline* FlatCurve(float fValue)
    {
        m_curves.emplace_back();
        m_curves.back().Clear();
        m_curves.back().AddPoint(0.0f, fValue, 1.0f, 0.0f, 0.0f);
        m_curves.back().AddPoint(1.0f, fValue, 1.0f, 0.0f, 0.0f);
        return &m_curves.back();
    }
    void SetFloatCurve(int nIndex, float fValue, ZelBezierSpline* pCurve)
    {
        m_node.SetRecordFloat(nIndex, fValue, pCurve);
    }
    void SetIntCurve(int nIndex, int nValue, int nPreset)
    {
        m_node.SetRecordValue(nIndex, ZelVariant::FromInt(nValue), Curve(nPreset));
    }
    // Every record with a profile curve gets a flat one where it has none,
    // as a generator's records have: node edits then add to the curve
    // instead of standing in for it.
    void GiveProfilesFlatCurves()
    {
        const std::vector<PropertyTemplateRecord>& templ = m_node.GetPropertyTemplate();
        for (size_t i = 0; i < templ.size(); ++i)
        {
            const NodePropertyRecord* pRecord = m_node.Records().GetPropertyRecord(static_cast<int>(i));
            if (templ[i].m_bProfileCurve && pRecord->GetCurve() == nullptr)
                m_node.SetRecordValue(static_cast<int>(i), pRecord->GetValue(), Curve(1));
        }
    }
    // "Segments:Style" 3 ("Absolute") with n segments.
    void SetAbsoluteSegments(int nSegments)
    {
        SetInt(CSpineNode::kSegmentsStyle, 3);
        SetIntCurve(CSpineNode::kSegmentsLength, nSegments, 1);
    }

    // Puts the node under a generator of the model with nLevels levels of
    // detail (off for 0), and gives the generator a basis from the largest
    // length, radius and frond width.
    void UseModel(int nLevels, float fLength = 20.0f, float fRadius = 0.75f, float fWidth = 1.0f)
    {
        m_pGenerator = m_model.AddGenerator("Branches", 2);
        m_node.m_pGenerator = m_pGenerator;
        m_model.m_nLodCount = nLevels > 0 ? nLevels : 3;
        m_model.m_bLodEnabled = nLevels > 0;
        SetBasis(fLength, fRadius, fWidth);
    }
    void SetBasis(float fLength, float fRadius, float fWidth)
    {
        CNode::GeneratorProperties properties(CSpineNode::kTemplateSize, nullptr);
        std::vector<std::unique_ptr<CSplineProperty>> owned;
        const std::pair<int, float> values[] = {{CSpineNode::kSpineLength, fLength},
                                                {CSpineNode::kBranchRadius, fRadius},
                                                {CSpineNode::kFrondShapeWidth, fWidth}};
        for (const auto& value : values)
        {
            owned.push_back(std::make_unique<CSplineProperty>("Curve", nullptr));
            owned.back()->SetCurveValue(value.second);
            properties[static_cast<size_t>(value.first)] = owned.back().get();
        }
        m_node.PrepareGeneratorCompute(m_pGenerator, properties);
    }

    void Compute()
    {
        m_node.ComputeSkeleton();
        m_node.ComputeGeometry();
    }

    SpinePart& LodPart(int nLevel, int nPart)
    {
        return *m_node.m_mesh.m_vLods[static_cast<size_t>(nLevel)].m_apParts[nPart];
    }
    const std::vector<SpineVertex>& Samples(int nLevel, int nPart) { return LodPart(nLevel, nPart).m_vSpine; }
    bool HasGrowthFlag() const { return (m_node.m_shape.m_uSpineFlags & SpineShape::kFlagGrowthMode) != 0; }
    void SetGrowthMode(bool bOn)
    {
        m_node.m_shape.m_uSpineFlags =
            static_cast<uint8_t>(bOn ? (m_node.m_shape.m_uSpineFlags | SpineShape::kFlagGrowthMode)
                                     : (m_node.m_shape.m_uSpineFlags & ~SpineShape::kFlagGrowthMode));
    }

    std::deque<ZelBezierSpline> m_curves; // a deque keeps the records' pointers valid
    StandInTreeModel m_model;
    StandInGenerator* m_pGenerator = nullptr;
};

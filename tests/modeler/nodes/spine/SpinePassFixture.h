#pragma once

// A spine node with hand-made level records for the passes that read
// finished geometry (drawing, the model-file block, lightmaps, occlusion):
// the node sits under a generator of a stand-in model with a recording
// asset library and drawing model, and each part's skins are small
// triangle lists the test lays out itself.

#include "../../TestSkins.h"
#include "../../node/StandInGenerator.h"
#include "../../node/StandInTreeModel.h"
#include "SpineFixture.h"
#include "SpineSurfaceFixture.h"
#include "HostServices.h"
#include "UnownedHostServices.h"

#include "node/NodeDrawModel.h"
#include "node/NodeSkin.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/SpinePart.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The asset library the passes ask: which materials were flagged as used,
// and which materials cull back faces.
class PassLibrary : public RampDisplacementLibrary
{
public:
    bool MaterialShowsBackFaces(int nId) const override { return m_culled.count(nId) == 0; }
    void FlagMaterialUse(int nId, bool, bool, bool) override { m_vFlagged.push_back(nId); }
    bool MaterialBlendsBranchIntersections(int nId) const override { return m_blending.count(nId) != 0; }

    std::set<int> m_culled;
    std::set<int> m_blending;
    std::vector<int> m_vFlagged;
};

// The drawing model the passes ask: its draw flags, and the materials bound.
class PassDrawModel : public QuadsDrawModel
{
public:
    std::uint32_t GetDrawFlags() const override { return m_uiFlags; }
    void BindMaterial(int nKind, int nMaterialId) override { m_vBound.emplace_back(nKind, nMaterialId); }

    std::uint32_t m_uiFlags = 0;
    std::vector<std::pair<int, int>> m_vBound;
};

// A model that records the batch pass's entries.
class BatchRecordingModel : public StandInTreeModel
{
public:
    struct Entry
    {
        int m_nKind;
        int m_nLod;
        int m_nColumn;
        std::uint32_t m_uiMaterial;
        const NodeSkin* m_pSkin;
    };
    void AddToRenderBatch(int nKind, int nLod, int nColumn, std::uint32_t uiMaterial, NodeSkin* pSkin, int,
                          int) override
    {
        m_vEntries.push_back({nKind, nLod, nColumn, uiMaterial, pSkin});
    }
    std::vector<Entry> m_vEntries;
};

class SpinePassFixture : public SpineFixture
{
protected:
    SpinePassFixture()
    {
        m_pGenerator = m_model.AddGenerator("Branches", 2);
        m_node.m_pGenerator = m_pGenerator;
        m_model.m_pAssetLibrary = &m_library;
        m_model.m_pDrawModel = &m_draw;
        m_node.Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
        m_node.m_mesh.m_nBranchMaterial = 11;
        m_node.m_mesh.m_nCapMaterial = 12;
        m_node.m_mesh.m_nFrondMaterial = 13;
    }
    ~SpinePassFixture() override { m_node.m_pGenerator = nullptr; }

    // n triangles, each with its own three vertices, at height z0 + i.
    static std::unique_ptr<NodeSkin> Triangles(uint32_t n, float z0 = 0.0f)
    {
        std::vector<TestSkins::Point> points;
        std::vector<uint32_t> indices;
        for (uint32_t i = 0; i < n; ++i)
        {
            const float z = z0 + static_cast<float>(i);
            TestSkins::AddTriangle(points, indices, {0.0f, 0.0f, z}, {1.0f, 0.0f, z}, {0.0f, 1.0f, z});
        }
        auto pSkin = std::make_unique<NodeSkin>();
        TestSkins::Fill(*pSkin, points, indices);
        return pSkin;
    }
    // A skin of n vertices and no triangles.
    static std::unique_ptr<NodeSkin> VerticesOnly(uint32_t n)
    {
        auto pSkin = Triangles(n == 0 ? 0 : (n + 2) / 3);
        pSkin->SetVertexCount(UnownedHostServices(), n);
        pSkin->SetIndexCount(UnownedHostServices(), 0);
        return pSkin;
    }

    // The part of the level, made (with the levels before it) when missing.
    SpinePart& Part(size_t nLevel, int nPart)
    {
        if (m_node.m_mesh.m_vLods.size() <= nLevel)
            m_node.m_mesh.m_vLods.resize(nLevel + 1);
        std::unique_ptr<SpinePart>& pPart = m_node.m_mesh.m_vLods[nLevel].m_apParts[nPart];
        if (!pPart)
            pPart = std::make_unique<SpinePart>();
        return *pPart;
    }
    // A part with a branch skin of nBranch triangles and, when asked, a cap
    // of nCap triangles.
    SpinePart& GiveGeometry(size_t nLevel, int nPart, uint32_t nBranch, uint32_t nCap = 0)
    {
        SpinePart& part = Part(nLevel, nPart);
        part.m_pBranchSkin = Triangles(nBranch, static_cast<float>(nPart));
        if (nCap > 0)
        {
            part.m_pCap = std::make_unique<Cap>();
            part.m_pCap->m_sSkin = *Triangles(nCap, 10.0f + nPart);
        }
        return part;
    }
    void SetBifurcated(bool bOn)
    {
        m_node.m_shape.m_uSpineFlags =
            static_cast<uint8_t>(bOn ? (m_node.m_shape.m_uSpineFlags | SpineShape::kFlagBifurcated)
                                     : (m_node.m_shape.m_uSpineFlags & ~SpineShape::kFlagBifurcated));
    }
    void SetLeafStyleFronds(bool bOn, int nWindGroupOption = 0)
    {
        SetBool(CSpineNode::kGeometryTypesFrond, true);
        SetBool(CSpineNode::kLeafStyleFronds, bOn);
        SetInt(CSpineNode::kWindGroupOption, nWindGroupOption);
    }

    BatchRecordingModel m_model;
    StandInGenerator* m_pGenerator = nullptr;
    PassLibrary m_library;
    PassDrawModel m_draw;
};

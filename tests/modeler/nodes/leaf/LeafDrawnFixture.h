#pragma once

#include "../../TestSkins.h"
#include "LeafMeshFixture.h"

#include "ZelVariant.h"
#include "meshing/leaf/LeafLod.h"

#include <memory>
#include <vector>

// Leaves with hand-made level records on the mesh leaf fixture: level i holds a
// triangle of three vertices (normals +z, occlusion factor 1), levels named
// in the absent mask are flagged absent. The parent has a valid position,
// so the leaves are active. The model is in node-editing mode.
class LeafDrawnTest : public LeafMeshTest
{
protected:
    void SetUp() override
    {
        LeafMeshTest::SetUp();
        // Selecting a leaf selects the leaf itself, not its generator.
        m_model.GetEditTools().SetNodeEditing(true);
    }

    CLeafNode* AddDrawnLeaf(bool bFacing, int nLevels, unsigned uiAbsentMask = 0, int nWindOption = 0,
                            int nMaterial = 5, CNode* pParent = nullptr)
    {
        CLeafNode* pLeaf = AddLeaf(1, pParent);
        pLeaf->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
        pLeaf->m_uiLeafFlags = bFacing ? CLeafNode::kFlagFacing : 0;
        pLeaf->SetRecordValue(CLeafNode::kWindGroup, ZelVariant::FromInt(nWindOption), nullptr);
        pLeaf->SetRecordValue(CLeafNode::kLeavesType, ZelVariant::FromInt(nMaterial), nullptr);
        pLeaf->Records().SetSecondaryValue(CLeafNode::kLeavesType, ZelVariant::FromInt(0));
        pLeaf->m_fWidth = 2.0f;
        pLeaf->m_fHeight = 1.0f;
        pLeaf->m_vecLeafPosition = ZelVector3(10.0f, 20.0f, 30.0f);
        pLeaf->ResizeLods(static_cast<size_t>(nLevels));
        for (int i = 0; i < nLevels; ++i)
        {
            LeafLod& lod = pLeaf->m_vecLods[static_cast<size_t>(i)];
            lod.pSkin = std::make_unique<NodeSkin>();
            TestSkins::Fill(*lod.pSkin, {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, {0, 1, 2});
            lod.pSkin->SetAnchor(pLeaf->m_vecLeafPosition, true);
            for (uint32_t k = 0; k < 3; ++k)
            {
                NodeSkinVertex& v = lod.pSkin->GetVertices()[k];
                v.m_afNormal[0] = 0.0f;
                v.m_afNormal[1] = 0.0f;
                v.m_afNormal[2] = 1.0f;
                v.m_afWindBranch[0] = 0.5f + static_cast<float>(k);
                lod.pSkin->GetExtras()[k].m_afAmbientOcclusion[3] = 1.0f;
            }
            if ((uiAbsentMask & (1u << i)) != 0)
                lod.uFlags |= LeafLod::kFlagAbsent;
        }
        return pLeaf;
    }

    NodeSkin& SkinOf(CLeafNode* pLeaf, int nLevel) { return *pLeaf->m_vecLods[static_cast<size_t>(nLevel)].pSkin; }
};

// What a subdivision branch hands to other stages per point or per vertex:
// the wind data of its skin spine and its skin vertices for the
// ambient-occlusion bake.

#include "nodes/subdiv/SubDivNode.h"

#include "node/AssetLibrary.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeEditRecord.h"
#include "node/NodeSkinVertex.h"
#include "node/PackedUnitVector.h"
#include "meshing/BranchWindData.h"
#include "nodes/FrameTurn.h"

#include <cmath>

namespace
{
void AppendSkin(const NodeSkin& skin, bool bTwoSided, std::vector<float>& positions, std::vector<float>& normals,
                std::vector<uint8_t>& twoSided)
{
    const uint32_t uiCount = skin.GetVertexCount();
    const NodeSkinVertex* pVertices = skin.GetVertices();
    positions.reserve(positions.size() + 3 * size_t{uiCount});
    normals.reserve(normals.size() + 3 * size_t{uiCount});
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        positions.insert(positions.end(), pVertices[i].m_afPosition, pVertices[i].m_afPosition + 3);
        normals.insert(normals.end(), pVertices[i].m_afNormal, pVertices[i].m_afNormal + 3);
    }
    twoSided.insert(twoSided.end(), uiCount, bTwoSided ? 1 : 0);
}
} // namespace

void CSubDivNode::ComputeWindData()
{
    float afParent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int nParentLevel = 0;
    if (const CNode* pParent = GetParentNode())
    {
        const float fStart = GetEditValue(&NodeEditRecord::m_pPosition) + m_fAbsoluteStartPercent;
        pParent->GetWindDataAt(afParent, fStart, m_uiSeedId, nParentLevel);
    }
    m_nWindLevel = nParentLevel;

    // Only two branch wind levels exist: deeper branches inherit.
    if (!RecordBool(kWindApply) || nParentLevel >= 2)
    {
        for (SpineVertex& point : m_vecSpine)
        {
            for (int i = 0; i < 4; ++i)
                point.m_afWind[i] = afParent[i];
        }
        return;
    }

    m_nWindLevel = nParentLevel + 1;
    const float fRotation = RecordFloat(kWindRotation);
    ZelMatrix3 turn;
    turn.SetIdentity();
    turn.RotateZ(fRotation * 360.0f);
    // The wind direction: the mean side axis of the turned frames.
    ZelVector3 vSum;
    for (const SpineVertex& point : m_vecSpine)
        vSum += MultiplyFrames(turn, point.m_mFrame).Column(0);
    const float fCode = PackUnitVector(Normalised(vSum));
    SetBranchWindData(m_nWindLevel, afParent, RecordFloat(kWindWeight), fCode, m_afWindData);

    const int nSlot = m_nWindLevel == 1 ? 0 : 2;
    for (SpineVertex& point : m_vecSpine)
    {
        for (int i = 0; i < 4; ++i)
            point.m_afWind[i] = m_afWindData[i];
        point.m_afWind[nSlot] =
            PackPointWindWeight(RecordProfile(kWindWeight, point.m_fPercent), m_afWindData[nSlot], fRotation);
    }
}

void CSubDivNode::GatherOcclusionGeometry(int nLod, int nMask, std::vector<float>& positions,
                                          std::vector<float>& normals, std::vector<uint8_t>& twoSided)
{
    CNode::GatherOcclusionGeometry(nLod, nMask, positions, normals, twoSided);
    if (!IsActiveInTree() || (nMask & 1) == 0)
        return;
    const CNodeTreeModel* pModel = GetTreeModel();
    const AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    // Without a library no material culls back faces.
    const bool bBranchTwoSided = pAssets == nullptr || pAssets->MaterialShowsBackFaces(m_nBranchMaterial);
    const bool bCapTwoSided = pAssets == nullptr || pAssets->MaterialShowsBackFaces(m_nCapMaterial);
    AppendSkin(m_sBranchSkin, bBranchTwoSided, positions, normals, twoSided);
    AppendSkin(m_sCapSkin, bCapTwoSided, positions, normals, twoSided);
}

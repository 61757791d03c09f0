// What a subdivision branch hands to its children per point: the wind data
// of its skin spine.

#include "nodes/subdiv/SubDivNode.h"

#include "node/AssetLibrary.h"
#include "node/FrameMatrix.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeEditRecord.h"
#include "node/NodeSkinVertex.h"
#include "node/PackedUnitVector.h"
#include "meshing/BranchWindData.h"
#include "nodes/FrameTurn.h"

#include <cmath>

void CSubDivNode::ComputeWindData()
{
    float afParent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int nParentLevel = 0;
    if (const CNode* pParent = GetParentNode())
    {
        const float fStart = Edits().GetEditValue(&NodeEditRecord::m_pPosition) + m_fAbsoluteStartPercent;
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

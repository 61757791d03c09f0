// A subdivision branch's hand-drawn editing: its start orientation and
// settings, switching it to and from hand drawn (each switch and each edited
// drawing recomputes the whole cage), the on-screen control points, and
// picking where on the branch a drawn child starts.

#include "nodes/subdiv/SubDivHandDrawnEditing.h"

#include "nodes/subdiv/SubDivNode.h"

#include "forces/CControlPoint.h"
#include "node/HandDrawnRecord.h"
#include "node/FrameMatrix.h"
#include "nodes/DrawnChildAngle.h"
#include "nodes/FindClosestSpinePoint.h"
#include "nodes/FrameTurn.h"
#include "nodes/HandDrawnControlPoints.h"

#include <algorithm>

SubDivHandDrawnEditing::SubDivHandDrawnEditing(CSubDivNode& node)
    : DefaultHandDrawnEditing(node)
    , m_node(node)
{
}

// --- start orientation and settings --------------------------------------------------------------

ZelMatrix3 SubDivHandDrawnEditing::GetHandDrawnFrame() const
{
    ZelMatrix3 matFrame;
    matFrame.SetIdentity();
    matFrame.RotateAxis(ZelVector3(-1.0f, 0.0f, 0.0f), m_node.GetStartAngle());
    return matFrame;
}

void SubDivHandDrawnEditing::OnHandDrawnChanged(ZelVector3& vPosition, float& fValue, ZelVector3& vDirection) const
{
    if (m_node.m_sBranchSkin.GetVertexCount() == 0)
        return;
    const NodeSkinVertex& first = m_node.m_sBranchSkin.GetVertices()[0];
    vPosition = ZelVector3::Load(first.m_afPosition);
    fValue = first.m_afTexCoord[1];
    if (!m_node.m_vecSpine.empty())
    {
        const ZelMatrix3& matFrame = m_node.m_vecSpine.front().m_mFrame;
        vDirection = ZelVector3(matFrame.m_af[0], matFrame.m_af[1], matFrame.m_af[2]);
    }
}

float SubDivHandDrawnEditing::GetHandDrawnPointSpacing() const
{
    return m_node.RecordFloat(CSubDivNode::kNewCurveFit);
}

int SubDivHandDrawnEditing::GetHandDrawnPointStyle() const
{
    return m_node.RecordOption(CSubDivNode::kNewControlPointStyle);
}

float SubDivHandDrawnEditing::GetControlPointSpacing() const
{
    return std::max(m_node.RecordFloat(CSubDivNode::kResampleCurveFitScalar), 0.0f);
}

int SubDivHandDrawnEditing::GetControlPointStyle() const
{
    return m_node.RecordOption(CSubDivNode::kResampleControlPointStyle);
}

// --- switching -----------------------------------------------------------------------------------

void SubDivHandDrawnEditing::SetHandDrawn(bool bOn, const ZelVector3& vStart, const ZelMatrix3& matFrame,
                                          float fControlPointScalar, bool bKeep)
{
    if (bOn)
        ClearEditsForHandDrawn(m_node, CSubDivNode::kPerturbanceEnabled, CSubDivNode::kSpineRoll, bKeep);
    DefaultHandDrawnEditing::SetHandDrawn(bOn, vStart, matFrame, fControlPointScalar, bKeep);
    MarkCageOfDrawingDirty();
}

void SubDivHandDrawnEditing::FinishHandDrawnConversion(std::vector<ZelVector3>& points) const
{
    points.reserve(points.size() + m_node.m_vecSkeleton.size());
    for (const SpineVertex& point : m_node.m_vecSkeleton)
        points.push_back(point.m_vPosition);
}

bool SubDivHandDrawnEditing::LeaveHandDrawn()
{
    const bool bWasHandDrawn = m_node.m_pHandDrawn != nullptr;
    // The node base frees its record and has the model drop the control
    // points (which deletes them through ReleaseControlPointObjects); a node
    // without a model deletes its own.
    DefaultHandDrawnEditing::LeaveHandDrawn();
    ReleaseControlPointObjects();
    m_node.m_pDrawnPath.reset();
    RestoreEditsAfterHandDrawn(m_node, CSubDivNode::kPerturbanceEnabled, bWasHandDrawn);
    MarkCageOfDrawingDirty();
    return true;
}

void SubDivHandDrawnEditing::MarkDrawingDirty()
{
    m_node.MarkDirty();
    MarkCageOfDrawingDirty();
}

void SubDivHandDrawnEditing::MarkCageOfDrawingDirty()
{
    // The cage welds and refines the patches of all its branches at once: a
    // branch recomputed on its own would queue itself twice and keep an
    // empty skin.
    if (CNode* pCage = m_node.GetCage())
        pCage->MarkDirty();
}

// --- control points and picking ------------------------------------------------------------------

void SubDivHandDrawnEditing::CreateControlPointObjects()
{
    if (!m_node.m_pDrawnPath)
        return;
    SpineHandDrawnRecord& path = *m_node.m_pDrawnPath;
    path.m_bControlPointsQueued = false;
    if (!m_node.m_pHandDrawn || m_node.Flags().IsNodeDeleted())
        return;
    HandDrawnRecord& source = *m_node.m_pHandDrawn;
    float g = m_node.GetSizeScalar();
    if (source.m_fStartSizeScalar != 0.0f)
        g /= source.m_fStartSizeScalar;
    // The markers follow the sunk skin spine.
    ZelVector3 vSink;
    if (m_node.m_vecSpine.size() > 1)
        vSink = m_node.m_vecSpine[1].m_mFrame.Column(2) * m_node.GetScaledSink();
    PlaceControlPointObjects(m_node, source, path, MultiplyFrames(GetHandDrawnFrame(), m_node.m_matFrame), g,
                             m_node.m_vecPosition, -vSink);
}

void SubDivHandDrawnEditing::ReleaseControlPointObjects()
{
    DeleteControlPointObjects(m_node.m_pDrawnPath.get());
}

bool SubDivHandDrawnEditing::GetHandDrawnRange(const ZelVector3& vPoint, float& fFrom, float& fTo, int& nPart,
                                               const ZelVector3& vAxisA, const ZelVector3& vAxisB,
                                               const ZelVector3& vView) const
{
    nPart = 0;
    ZelVector3 vClosest;
    float fPercent = -1.0f;
    FindClosestSpinePoint(vPoint, m_node.m_vecSpine, vClosest, fPercent);

    ZelVector3 vSpot;
    ZelMatrix3 M;
    ZelMatrix3 second;
    M.SetIdentity();
    second.SetIdentity();
    float fBaseDistance = 0.0f;
    // The placement query of this node answers for its own children; asking
    // it from a const pick leaves the node's state as it was.
    if (!m_node.ComputeChildFrame(fPercent, 0.0f, vSpot, M, second, fBaseDistance, nullptr, 0, m_node.m_pGenerator,
                                  false))
        return false;
    fFrom = fPercent;
    return DrawnChildAngle(vPoint, vSpot, M, vAxisA, vAxisB, vView, fTo);
}

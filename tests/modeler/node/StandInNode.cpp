/*
 * Gives tests a node kind whose results can be worked out by hand, and a drawing that counts its
 * passes. ComputeSkeleton refreshes m_fLength, and ComputeChildFrame reads it to place children,
 * so the skeleton has to be computed first. The compute methods and the drawing's passes raise
 * counters on the node. Each drawing pass then hands its arguments unchanged to
 * DefaultNodeDrawing.
 */
#include "StandInNode.h"

#include "node/NodePropertyRecord.h"
#include "node/FrameMatrix.h"

#include <cmath>

namespace
{
std::vector<PropertyTemplateRecord> BuildTemplate()
{
    PropertyTemplateRecord length;
    length.m_strName = "Spine:Length";
    length.m_vDefault = ZelVariant::FromFloat(1.0f);
    length.m_fMax = 100.0f;
    return {length};
}
}

StandInNode::StandInNode()
{
    // The records are sized from the template before the length is written into one of them.
    // Inside the constructor the virtual call resolves to this class, so a derived kind's template
    // is not used here.
    Records().Reset(GetPropertyTemplate().size());
    SetRecordFloat(kLengthProperty, 1.0f, nullptr);
}

StandInNode::~StandInNode() = default;

ZelGuid StandInNode::GetClassId() const
{
    return ZelGuid{{0x51a7d1, 1, 2, 3}};
}

const char* StandInNode::GetTypeName() const
{
    return "StandIn";
}

const char* StandInNode::GetKindName() const
{
    return "StandIn";
}

ZelGuid StandInNode::GetKindId() const
{
    return ZelGuid{{0x51a7d1, 4, 5, 6}};
}

const std::vector<std::string>& StandInNode::GetSeedNames() const
{
    static const std::vector<std::string> names = {"Random Seeds:Shape", "Random Seeds:Other"};
    return names;
}

const std::vector<PropertyTemplateRecord>& StandInNode::GetPropertyTemplate() const
{
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const std::vector<PropertyTemplateRecord> templ = BuildTemplate();
    return templ;
}

const std::vector<int32_t>& StandInNode::GetPropertyOrder() const
{
    static const std::vector<int32_t> order = {0};
    return order;
}

RandomStream* StandInNode::GetSeed(int nIndex)
{
    // Indices 0 and 1 give a stream; -1 or 2 gives null.
    return (nIndex >= 0 && nIndex < kSeedCount) ? &m_aSeeds[nIndex] : nullptr;
}

// fStart is a fraction of the length and fAngle a fraction of a full turn. With m_fLength 10,
// fStart 0.5 and fAngle 0.25, the child sits 5 units along the axis and the turn about Z is 90
// degrees.
bool StandInNode::ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                                    ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext*, uint32_t,
                                    CNodeGenerator*, bool)
{
    // Along the own Z axis (elements 6-8 of the frame), then tilted away by
    // 45 degrees at the angle around it.
    const float* z = m_matFrame.m_af + 6;
    const float fDistance = fStart * m_fLength;
    vPosition = ZelVector3(m_vecPosition.x + z[0] * fDistance, m_vecPosition.y + z[1] * fDistance,
                           m_vecPosition.z + z[2] * fDistance);
    ZelMatrix3 turn;
    turn.SetIdentity();
    turn.RotateZ(fAngle * 360.0f);
    turn.RotateX(45.0f);
    matFrame = MultiplyFrames(turn, m_matFrame);
    matStartFrame = m_matFrame;
    fBaseDistance = fDistance;
    return true;
}

void StandInNode::ComputeSkeleton()
{
    ++m_nSkeletonComputes;
    // A root has no parent to take its position from, so its position is declared valid directly.
    if (m_bRoot)
        Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    else
        PrepareCompute(nullptr, nullptr);
    m_iPlacementCount = 1;
    // A record value of 2.5 at size scalar 2 gives a length of 5.
    m_fLength = Records().GetPropertyRecord(kLengthProperty)->GetValue().GetFloat() * GetSizeScalar();
    m_fShape = m_aSeeds[0].Next();
}

void StandInNode::ComputeGeometry()
{
    ++m_nGeometryComputes;
    // The counter rises either way, but without a valid position the node does not report a skin.
    if (HasValidPosition())
        Flags().SetStateFlag(NodeFlags::kStateHasSkin, true);
}

void StandInNode::AfterCompute()
{
    ++m_nAfterComputes;
}

StandInDrawing::StandInDrawing(StandInNode& node)
    : DefaultNodeDrawing(node)
    , m_node(node)
{
}

void StandInDrawing::AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant,
                                 RenderBatch* pBatch, RenderBatch* pSecond)
{
    // Other passes are forwarded without being counted.
    if (ePass == GeometryPass::Branch)
        ++m_node.m_nBranchPasses;
    else if (ePass == GeometryPass::LeafMesh)
        ++m_node.m_nLeafPasses;
    DefaultNodeDrawing::AddGeometry(ePass, nLod, bRecurse, nMaterial, nVariant, pBatch, pSecond);
}

void StandInDrawing::AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst,
                                         ZelImmediateModeBuffer* pSecond, bool bSkip, bool bIncludeUnselected)
{
    ++m_node.m_nSelectionPasses;
    DefaultNodeDrawing::AddSelectionOverlay(bRecurse, nLod, pFirst, pSecond, bSkip, bIncludeUnselected);
}

void StandInDrawing::AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                         bool bSelectedOnly)
{
    ++m_node.m_nInstancePasses;
    DefaultNodeDrawing::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
}

void StandInDrawing::DrawOverlays(bool bDrawLit, int nLod)
{
    ++m_node.m_nOverlayPasses;
    DefaultNodeDrawing::DrawOverlays(bDrawLit, nLod);
}

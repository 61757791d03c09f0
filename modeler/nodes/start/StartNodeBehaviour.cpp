// What the root "Tree" node does with its tree-wide properties: the ground
// disc and the queries on it, scaling and the tree window's switches.

#include "nodes/start/StartNode.h"

#include "CSplineProperty.h"
#include "HostServices.h"
#include "ZelDisplayObject.h"
#include "ZelNode.h"
#include "ZelProperty.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeDrawModel.h"
#include "node/NodeDrawQueries.h"
#include "node/NodeDrawTable.h"
#include "node/CNodeGenerator.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkinVertex.h"
#include "nodes/GroundDiscGuide.h"

#include <cmath>
#include <cstring>

namespace
{
const float kTwoPi = 6.28318530717958647692f;
} // namespace

// Rebuilds the disc as a line list: a closed rim plus one line from the centre to the rim. With 4
// segments that is 6 vertices (rim 0 to 4, centre 5) and 10 indices: 0-1, 1-2, 2-3, 3-4 and 5-0.
void CStartNode::ComputeSkeleton()
{
    // Set ahead of the early returns, so a node that ends up without a disc still has a valid
    // position and a clean skeleton.
    Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);

    const float fRadius = GetSizeScalar() * RecordFloat(kShapeRadius);
    // Kept with the size scalar already applied; GetLength and the guide drawing read this value
    // and must not scale it again.
    m_fRadius = fRadius;
    // Cleared before the segment count is tested, so a radius changed to 0 does not leave the
    // previous disc behind.
    m_pDisc->ClearVertices(false);
    m_pDisc->ClearIndices(false);
    // No disc for a radius of 0 (nor for a negative or undefined one).
    const int nSegments = GroundDiscGuide::SegmentCount(fRadius);
    if (nSegments == 0)
        return;
    const float fSink = RecordFloat(kShapeSink);
    const float fRoll = RecordFloat(kShapeRoll);

    // One rim vertex more than there are segments, plus the centre; two indices for each segment,
    // plus two for the centre line.
    const uint32_t uiVertices = static_cast<uint32_t>(nSegments) + 2u;
    const uint32_t uiIndices = 2u * static_cast<uint32_t>(nSegments) + 2u;
    if (!m_pDisc->ResizeVertices(uiVertices) || !m_pDisc->ResizeIndices(uiIndices))
        return;
    m_pDisc->SetVertexCount(GetHostServices(), uiVertices);
    m_pDisc->SetIndexCount(GetHostServices(), uiIndices);
    NodeSkinVertex* pVertices = m_pDisc->GetVertices();
    for (uint32_t i = 0; i < uiVertices; ++i)
    {
        float* pFloats = pVertices[i].Floats();
        // Everything not written below stays 0, which also gives the centre vertex its x and y.
        std::memset(pFloats, 0, sizeof(NodeSkinVertex));
        for (int nOne : {3, 8, 12, 23, 34})
            pFloats[nOne] = 1.0f;
        if (i + 1 == uiVertices)
        {
            pFloats[2] = -fSink;
            continue;
        }
        // Roll is counted in half turns: with 4 segments and a roll of 0.5, vertex 1 lies at (0.25
        // + 0.25) of a turn, so at (-radius, 0). The rim vertex at i = nSegments repeats the
        // position of vertex 0 one turn later and closes the ring without wrapping an index.
        const float fAngle = (static_cast<float>(i) / static_cast<float>(nSegments) + fRoll * 0.5f) * kTwoPi;
        pFloats[0] = fRadius * std::cos(fAngle);
        pFloats[1] = fRadius * std::sin(fAngle);
        pFloats[2] = -fSink;
    }
    uint32_t* pIndices = m_pDisc->GetIndices();
    for (uint32_t i = 0; i < static_cast<uint32_t>(nSegments); ++i)
    {
        pIndices[2 * i] = i;
        pIndices[2 * i + 1] = i + 1;
    }
    // The centre line ends at rim vertex 0, so it turns with the roll, which an evenly divided rim
    // alone would hardly show.
    pIndices[uiIndices - 2] = static_cast<uint32_t>(nSegments) + 1u;
    pIndices[uiIndices - 1] = 0;
}

float CStartNode::GetLength() const
{
    // The small addition keeps the length above 0 when the radius is 0.
    return m_fRadius + 0.001f;
}

float CStartNode::GetLengthFactor(CNodeGenerator* pGenerator, const GeneratorProperties& properties) const
{
    // This is the plain radius property, without the size scalar. A list that is not empty must
    // reach as far as kShapeRadius; an empty list or a null entry falls back to the base answer.
    if (!properties.empty() && properties[kShapeRadius] != nullptr)
        return properties[kShapeRadius]->GetFloat();
    return CNode::GetLengthFactor(pGenerator, properties);
}

// Writes to the generator's properties, not to the node's records. Properties that are not found
// are skipped, and the undo text is used by the base call alone.
void CStartNode::ScaleScene(float fFactor, const char* pUndoText)
{
    // Scaling the radius as well would apply the factor twice: a factor of 2 would make the disc 4
    // times as large.
    ZelProperty* pSize = FindGeneratorProperty("Generation:Size scalar");
    if (CSplineProperty* pCurve = dynamic_cast<CSplineProperty*>(pSize))
    {
        pCurve->SetCurveValue(pCurve->GetCurveValue() * fFactor);
        pCurve->Changed();
    }
    else if (pSize != nullptr)
    {
        pSize->SetFloat(pSize->GetFloat() * fFactor);
    }
    // The radius stays: it is scaled through the size scalar.
    for (const char* pPath : {"Shape:Sink", "Level of Detail:Near", "Level of Detail:Far",
                              "Level of Detail:Billboard start", "Level of Detail:Billboard end"})
    {
        // ComputeSkeleton uses the sink without the size scalar, so it has to be scaled here to
        // keep its proportion to the disc.
        if (ZelProperty* pProperty = FindGeneratorProperty(pPath))
            pProperty->SetFloat(pProperty->GetFloat() * fFactor);
    }
    CNode::ScaleScene(fFactor, pUndoText);
}

// The root adds no geometry of its own and hands the call on to its children; children that are
// not nodes are skipped.
void CStartNode::FinishGeometry(int nLod, Bone* pRoot)
{
    for (ZelDisplayObject* pChild : GetChildren())
    {
        if (CNode* pNode = CNode::FromObject(pChild))
            pNode->FinishGeometry(nLod, pRoot);
    }
}

// The ground is an endless plane here: a ray that meets it beyond the disc's rim still hits. On a
// miss, hit is left untouched.
bool CStartNode::HitTestSurface(const ZelVector3& vOrigin, const ZelVector3& vDirection, float,
                                NodeSkinVertex& hit, NodeSkinVertexExtra&, uint32_t, float,
                                PlacementContext*, int&)
{
    // The ground plane z = -Sink, its normal the up axis.
    const float afPlane[4] = {0.0f, 0.0f, 1.0f, RecordFloat(kShapeSink)};
    ZelVector3 vPoint;
    float fT = 0.0f;
    if (!IntersectRayWithPlane(afPlane, vOrigin, vDirection, vPoint, fT))
        return false;
    hit.m_afPosition[0] = vPoint.x;
    hit.m_afPosition[1] = vPoint.y;
    hit.m_afPosition[2] = vPoint.z;
    // Tangent, binormal and normal are the x, y and z axes, the same at every point of the plane.
    const float afAxes[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    for (int i = 0; i < 3; ++i)
    {
        hit.m_afTangent[i] = afAxes[0][i];
        hit.m_afBinormal[i] = afAxes[1][i];
        hit.m_afNormal[i] = afAxes[2][i];
    }
    return true;
}

// Gives the plane of HitTestSurface in the same layout: the up axis, then the sink as the distance
// term. A sink of 0.5 means z + 0.5 = 0, so the ground lies at z = -0.5.
void CStartNode::GetUpVector(float afUp[4]) const
{
    afUp[0] = 0.0f;
    afUp[1] = 0.0f;
    afUp[2] = 1.0f;
    afUp[3] = RecordFloat(kShapeSink);
}

void CStartNode::GetWindDataAt(float afResult[4], float, uint32_t, int& nCount) const
{
    for (int i = 0; i < 4; ++i)
        afResult[i] = 0.0f;
    nCount = 0;
}

// True even for a radius of 0; leaving out the guide disc is up to IsGuideSkipped.
bool CStartNode::IsDrawable(bool) const
{
    return true;
}

bool CStartNode::IsSubtreeHidden() const
{
    return false;
}

// Null when there is no generator, so callers need a single null test for both a missing generator
// and a missing property.
ZelProperty* CStartNode::FindGeneratorProperty(const char* pPath) const
{
    CNodeGenerator* pGenerator = GetGenerator();
    if (pGenerator == nullptr)
        return nullptr;
    return pGenerator->AsDisplayObject()->FindProperty(pPath);
}

// With bToggle set, bOn is ignored on entry and replaced by the opposite of the property's current
// value.
void CStartNode::StoreGeneratorBool(const char* pPath, bool bToggle, bool bOn)
{
    ZelProperty* pProperty = FindGeneratorProperty(pPath);
    if (pProperty == nullptr)
        return;
    if (bToggle)
    {
        // Brought up to date before the read, since the toggle is derived from the present value.
        pProperty->EnsureUpToDate();
        bOn = !pProperty->GetValue().GetBool();
    }
    pProperty->SetBool(bOn);
    // The generator cannot be null here: without one no property would have been found.
    GetGenerator()->AsDisplayObject()->UpdateProperties();
}

void CStartNode::ToggleDegradation()
{
    StoreGeneratorBool("Degradation:Enabled", true, false);
}

void CStartNode::SetDegradation(bool bOn)
{
    StoreGeneratorBool("Degradation:Enabled", false, bOn);
}

void CStartNode::ToggleInteractiveDegradation()
{
    StoreGeneratorBool("Interactive Degradation:Enabled", true, false);
}

void CStartNode::SetInteractiveDegradation(bool bOn)
{
    StoreGeneratorBool("Interactive Degradation:Enabled", false, bOn);
}

void CStartNode::ToggleLowDetailNavigation()
{
    StoreGeneratorBool("Interactive Degradation:Low detail navigation", true, false);
}

void CStartNode::SetLowDetailNavigation(bool bOn)
{
    StoreGeneratorBool("Interactive Degradation:Low detail navigation", false, bOn);
}

void CStartNode::ToggleLod()
{
    StoreGeneratorBool("Level of Detail:Enabled", true, false);
}

void CStartNode::SetLodPreviewStyle(int nStyle)
{
    ZelProperty* pProperty = FindGeneratorProperty("Level of Detail:Preview style");
    if (pProperty == nullptr)
        return;
    pProperty->SetInt(nStyle);
    GetGenerator()->AsDisplayObject()->UpdateProperties();
}

// Both outputs are filled in even when the result is false. The result needs level of detail and
// record 80 to be on; a missing record counts as off.
bool CStartNode::GetBillboardSettings(bool& bHorizontal, int& nAtlasSizeIndex) const
{
    const NodePropertyRecord* pHorizontal = Records().GetPropertyRecord(81);
    const NodePropertyRecord* pAtlas = Records().GetPropertyRecord(kBillboardAtlasSize);
    const NodePropertyRecord* pLod = Records().GetPropertyRecord(kLodEnabled);
    const NodePropertyRecord* pMake = Records().GetPropertyRecord(80);
    bHorizontal = pHorizontal != nullptr && pHorizontal->GetBool();
    nAtlasSizeIndex = pAtlas != nullptr ? pAtlas->GetInt() : 0;
    return pLod != nullptr && pLod->GetBool() && pMake != nullptr && pMake->GetBool();
}

int CStartNode::GetLightmapResolution(bool bForDisplay) const
{
    static const int kSizes[] = {16, 32, 64, 128, 256, 512, 1024, 2048, 4096};
    const NodePropertyRecord* pTarget = Records().GetPropertyRecord(kLightmapTargetResolution);
    const int nTarget = pTarget != nullptr ? pTarget->GetInt() : 3;
    // The sizes double from 16, so index 4 gives 256. A missing record takes index 3 and an index
    // out of range also ends at 128.
    int nSize = (nTarget >= 0 && nTarget <= 8) ? kSizes[nTarget] : 128;
    if (bForDisplay)
    {
        const NodePropertyRecord* pMultiplier = Records().GetPropertyRecord(kLightmapDisplayMultiplier);
        const int nMultiplier = pMultiplier != nullptr ? pMultiplier->GetInt() : 0;
        if (nMultiplier >= 1 && nMultiplier <= 3)
            nSize <<= nMultiplier;
    }
    return nSize;
}

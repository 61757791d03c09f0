// The base behaviour of CNode's virtual operations: what a node kind keeps
// when it does not override one. The recursive operations pass the call on
// to the child nodes in child-list order.

#include "node/CNode.h"

#include "ZelBox.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "node/CNodeForce.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/DefaultGeneratorRules.h"
#include "node/DefaultNodePropertyRules.h"
#include "node/NodeManipulatorRecord.h"
#include "node/ModelComputeState.h"
#include "node/NodeEditRecord.h"

// --- class identity and template -------------------------------------------------------------

CNodeGenerator* CNode::GetGenerator() const
{
    return m_pGenerator;
}

const NodeKindTraits& CNode::GetKindTraits() const
{
    // One constant object serves every node that does not override this, so the returned reference
    // stays valid after the call.
    static const NodeKindTraits kNone;
    return kNone;
}

const NodeGeneratorRules& CNode::GetGeneratorRules() const
{
    return DefaultGeneratorRules::Instance();
}

const NodePropertyRules& CNode::GetPropertyRules() const
{
    return DefaultNodePropertyRules::Instance();
}

// The base has no random stream for any index, so a caller has to test the result for null before
// drawing from it.
RandomStream* CNode::GetSeed(int)
{
    return nullptr;
}

void CNode::BuildPropertyTemplate() {}

// nIndex must name an existing record: it is cast to size_t without a check here, which turns -1
// into a huge index.
void CNode::SetRecordValue(int nIndex, const ZelVariant& value, ZelBezierSpline* pCurve)
{
    Records()[static_cast<size_t>(nIndex)].Assign(value, pCurve);
}

void CNode::SetRecordFloat(int nIndex, float fValue, ZelBezierSpline* pCurve)
{
    Records()[static_cast<size_t>(nIndex)].AssignFloat(fValue, pCurve);
}

// --- placement -------------------------------------------------------------------------------------

void CNode::SetRelativeStartPercent(float fPercent)
{
    // Stored exactly as given, with no clamping or wrapping; the other placement setters below do
    // the same.
    m_fRelativeStartPercent = fPercent;
}

float CNode::GetRelativeStartPercent() const
{
    return m_fRelativeStartPercent;
}

void CNode::SetAbsoluteStartPercent(float fPercent)
{
    m_fAbsoluteStartPercent = fPercent;
}

float CNode::GetAbsoluteStartPercent() const
{
    return m_fAbsoluteStartPercent;
}

void CNode::SetAngleStartPercent(float fPercent)
{
    m_fAngleStartPercent = fPercent;
}

float CNode::GetAngleStartPercent() const
{
    return m_fAngleStartPercent;
}

void CNode::SetSink(float fSink)
{
    m_fSink = fSink;
}

float CNode::GetSink() const
{
    return m_fSink;
}

// Adds to the caller's counter instead of setting it, so the caller starts it at zero. A node with
// two childless children adds 3: one for itself and one for each child.
void CNode::CountNodes(int& nCount) const
{
    ++nCount;
    for (CNode* pChild : GetChildNodes())
        pChild->CountNodes(nCount);
}

float CNode::GetLength() const
{
    return 0.0f;
}

float CNode::GetLengthFactor(CNodeGenerator*, const GeneratorProperties&) const
{
    return 1.0f;
}

// --- compute ---------------------------------------------------------------------------------------

void CNode::ComputeSkeleton() {}

void CNode::ComputeGeometry() {}

void CNode::FinishGeometry(int, Bone*) {}

void CNode::CollectSplitPoints(BendProfile&) const {}

uint32_t CNode::GetGrowthStartStep(float) const
{
    return 0;
}

// The base reports no hit and writes none of the reference arguments, so their contents mean
// something only after a true result.
bool CNode::HitTestSurface(const ZelVector3&, const ZelVector3&, float,
                           NodeSkinVertex&, NodeSkinVertexExtra&, uint32_t, float,
                           PlacementContext*, int&)
{
    return false;
}

float CNode::GetRadiusAt(float, uint32_t, float& fFullRadius) const
{
    // Both the written and the returned radius are -1, a value no real radius has, so callers can
    // tell "no radius here" from a radius of zero.
    fFullRadius = -1.0f;
    return -1.0f;
}

void CNode::GetPlacementLimits(int& nCount, float& fScale) const
{
    nCount = 1;
    fScale = 1.0f;
}

bool CNode::GeometryDependsOnParent() const
{
    return false;
}

// The base resets nothing of its own and only passes the call on. An override that neither calls
// this nor visits the children itself cuts off the whole subtree below it.
void CNode::ResetGeneration()
{
    for (CNode* pChild : GetChildNodes())
        pChild->ResetGeneration();
}

void CNode::AfterCompute() {}

NodeMeshCollections& CNode::GetMeshCollections()
{
    // Hands out a reference into m_baseRoles, not a copy, so changes made through it are seen by
    // later callers.
    return m_baseRoles.m_childrenMeshCollections;
}

bool CNode::TakesPartInPass(int) const
{
    return true;
}

// Only grows the box that is passed in and never empties it, so the caller decides what it starts
// from.
void CNode::ExpandBounds(ZelBox& box) const
{
    // A node whose bounds were never set (or are inverted) adds nothing.
    if (GetBounds().IsValid())
        box.Union(GetBounds());
    // Children are visited even when this node's own bounds were skipped, since they can have
    // valid bounds of their own.
    for (CNode* pChild : GetChildNodes())
        pChild->ExpandBounds(box);
}

NodeHandDrawnEditing& CNode::GetHandDrawnEditing()
{
    return m_baseRoles.m_defaultHandDrawnEditing;
}

NodeOcclusionPass& CNode::GetOcclusionPass()
{
    return m_baseRoles.m_childrenOcclusion;
}

// On false the matrix and the index keep whatever the caller had in them.
bool CNode::GetCategoryInstance(int, int, ZelMatrix4&, int&) const
{
    return false;
}

bool CNode::CreateMeshAssetGeometry(int, int, std::vector<NodeSkinVertex>&, std::vector<uint32_t>&, int&, bool) const
{
    return false;
}

bool CNode::GetCategoryInstanceInfo(int, int&, float&) const
{
    return false;
}

void CNode::DoGeneratorAction(ZelProperty*, const GeneratorProperties&) {}

void CNode::SyncEditedProperties() {}

// --- assets ---------------------------------------------------------------------------------------

int CNode::GetMeshId() const
{
    return -1;
}

bool CNode::HasMeshEdit() const
{
    return false;
}

void CNode::ClearMeshEdit() {}

void CNode::RefreshMaterialOptions(const AssetList& materials, bool bRecurse)
{
    // This node's own records are refreshed before bRecurse is looked at, so false still updates
    // the node itself and spares only its descendants.
    Edits().RefreshRecordMaterialOptions(materials);
    if (!bRecurse)
        return;
    // Straight over the children, no list per node: a load refreshes every
    // node of the tree, for each of the three asset kinds.
    for (ZelDisplayObject* pChild : GetChildren())
    {
        // A child for which FromObject gives null is skipped, together with everything below it.
        if (auto* pNode = CNode::FromObject(pChild))
            pNode->RefreshMaterialOptions(materials, true);
    }
}

void CNode::RefreshDisplacementOptions(const AssetList& displacements, bool bRecurse)
{
    Edits().RefreshRecordDisplacementOptions(displacements);
    if (!bRecurse)
        return;
    // Walks the raw children as RefreshMaterialOptions does, for the same reason.
    for (ZelDisplayObject* pChild : GetChildren())
    {
        if (auto* pNode = CNode::FromObject(pChild))
            pNode->RefreshDisplacementOptions(displacements, true);
    }
}

void CNode::RefreshMeshOptions(const AssetList& meshes, bool bRecurse)
{
    Edits().RefreshRecordMeshOptions(meshes);
    if (!bRecurse)
        return;
    for (ZelDisplayObject* pChild : GetChildren())
    {
        if (auto* pNode = CNode::FromObject(pChild))
            pNode->RefreshMeshOptions(meshes, true);
    }
}

// Unlike the three refreshes above, this has no bRecurse switch: the base always passes the call
// on and changes no records of its own.
void CNode::RefreshMaskOptions()
{
    for (CNode* pChild : GetChildNodes())
        pChild->RefreshMaskOptions();
}

int CNode::CountPolygons(int nLod) const
{
    // The base node adds no polygons itself. With children that report 10 and 5 the result is 15;
    // without children it is 0.
    int nSum = 0;
    for (CNode* pChild : GetChildNodes())
        nSum += pChild->CountPolygons(nLod);
    return nSum;
}

NodeAssetUsage& CNode::GetAssetUsage()
{
    return m_baseRoles.m_childrenAssetUsage;
}

NodeLightmapPass& CNode::GetLightmapPass()
{
    return m_baseRoles.m_childrenLightmap;
}

void CNode::ExportRawGeometry(int nLod, std::string& text, std::vector<uint8_t>& geometry)
{
    // The whole subtree writes to the same two buffers, so the child order decides the order of
    // whatever the overrides append.
    for (CNode* pChild : GetChildNodes())
        pChild->ExportRawGeometry(nLod, text, geometry);
}

float CNode::GetSizeMetric() const
{
    return 0.0f;
}

bool CNode::AddCollisionPrimitives(float, ZelVector3&, ZelVector3&, float&) const
{
    return false;
}

bool CNode::DrawsFrondsAsMeshes() const
{
    return false;
}

// --- leaves and culling -------------------------------------------------------------------------

float CNode::GetCullRadius() const
{
    return 1.0f;
}

float CNode::GetSpreadWeight() const
{
    return 1.0f;
}

void CNode::PrepareGeneratorCompute(CNodeGenerator*, const GeneratorProperties&) {}

const float* CNode::GetLodBasis(CNodeGenerator*) const
{
    return nullptr;
}

void CNode::OnNodeEditEnded() {}

// Climbs until an ancestor overrides this, so a node without wind data of its own answers with
// that of its nearest ancestor that has some.
void CNode::GetWindDataAt(float afResult[4], float fPercent, uint32_t uiIndex, int& nCount) const
{
    if (const CNode* pParent = GetParentNode())
    {
        // fPercent and uiIndex go up unchanged; they are not converted to a position on the
        // parent.
        pParent->GetWindDataAt(afResult, fPercent, uiIndex, nCount);
        return;
    }
    // Reached only at a node without a parent: all four values and the count are cleared, so the
    // caller never reads leftovers.
    for (int i = 0; i < 4; ++i)
        afResult[i] = 0.0f;
    nCount = 0;
}

// The sum, count and maximum are running totals shared by the subtree, so the caller initialises
// them. The base adds nothing for itself, not even to the count.
void CNode::CollectWindExtents(ZelVector3& vSum, int& nCount, float& fMaxLength) const
{
    for (CNode* pChild : GetChildNodes())
        pChild->CollectWindExtents(vSum, nCount, fMaxLength);
}

void CNode::GetLeafExtent(bool, bool, float afSphere[4]) const
{
    for (int i = 0; i < 4; ++i)
        afSphere[i] = 0.0f;
}

// The base does not clear kStateCulled here, so IsCulled keeps its answer across this call unless
// a node kind overrides it.
void CNode::ResetCullState(bool) {}

bool CNode::IsCulled() const
{
    return Flags().HasStateFlag(NodeFlags::kStateCulled);
}

void CNode::BeginSpread(const float[4]) {}

void CNode::RestoreLeafPositions() {}

void CNode::SetDisabled(bool bDisabled)
{
    // Sets the flag on this node alone; the children keep theirs, and IsDisabled does not look at
    // the ancestors either.
    Flags().SetNodeFlag(NodeFlags::kNodeDisabled, bDisabled);
}

bool CNode::IsDisabled() const
{
    return Flags().HasNodeFlag(NodeFlags::kNodeDisabled);
}

// --- manipulators --------------------------------------------------------------------------------

NodeManipulators& CNode::GetManipulators()
{
    return m_baseRoles.m_defaultManipulators;
}

// --- the ground ------------------------------------------------------------------------------------

void CNode::GetUpVector(float afUp[4]) const
{
    // The model works right-handed with Z up.
    afUp[0] = 0.0f;
    afUp[1] = 0.0f;
    afUp[2] = 1.0f;
    afUp[3] = 0.0f;
}

void CNode::CollectSpineSamples(std::vector<ZelVector3>& points)
{
    for (CNode* pChild : GetChildNodes())
        pChild->CollectSpineSamples(points);
}

void CNode::CollectSkins(const std::vector<ZelVector3>& points)
{
    for (CNode* pChild : GetChildNodes())
        pChild->CollectSkins(points);
}

// The one list is handed down through the subtree and never cleared here, so entries already in it
// are kept.
void CNode::CollectCollisionGeometry(std::vector<float>& primitives)
{
    for (CNode* pChild : GetChildNodes())
        pChild->CollectCollisionGeometry(primitives);
}

// --- proxies ----------------------------------------------------------------------------------------

float CNode::GetProxyCullValue() const
{
    return 0.0f;
}

const ZelVector3& CNode::GetPosition() const
{
    // Returned whether or not the position has been set; HasValidPosition reads a separate flag
    // that tells the two cases apart.
    return m_vecPosition;
}

bool CNode::HasValidPosition() const
{
    return Flags().HasStateFlag(NodeFlags::kStateValidPosition);
}

float CNode::GetProxyCullLimit() const
{
    return 0.0f;
}

// --- generator hooks ----------------------------------------------------------------------------

void CNode::GetBaseFrame(ZelVector3&, ZelMatrix3&) const {}

void CNode::OnStartResolved(float) {}

// The identity mapping: 0.25 comes back as 0.25 with zero motion. The unnamed position and frame
// arguments are not written, so the caller must have filled them beforehand.
float CNode::MapStartPercent(float fPercent, float, float, ZelVector3&, ZelMatrix3&, ZelVector3& vMotion) const
{
    vMotion = ZelVector3();
    return fPercent;
}

float CNode::GetSpineScale() const
{
    return 1.0f;
}

CNode* CNode::GetCage() const
{
    return nullptr;
}

// False means no child was placed; the point and index lists are left as they were passed in.
bool CNode::PlacesChildrenOnSkin(ZelVector3&, float&, const ZelMatrix3&, float, float, float,
                                 std::vector<SubDivPoint>&, std::vector<int32_t>&)
{
    return false;
}

void CNode::PrepareSkinPlacement(std::vector<int32_t>&) {}

NodeSkin* CNode::GetSubdivisionLevel(int) const
{
    // Null for every level, so callers must check before using the skin.
    return nullptr;
}

void CNode::ResetLightmapScalar()
{
    for (CNode* pChild : GetChildNodes())
        pChild->ResetLightmapScalar();
}

// Frees nothing at this level. An override has to pass the call on as well, or the nodes below it
// keep their geometry.
void CNode::ReleaseGeometry()
{
    for (CNode* pChild : GetChildNodes())
        pChild->ReleaseGeometry();
}

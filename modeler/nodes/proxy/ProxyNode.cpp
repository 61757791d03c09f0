/*
 * Implements the proxy's identity, its reaction to property edits, its cull state and its record
 * lookups. An edit marks either the whole node or only its geometry dirty and then asks the tree
 * model to compute, so nothing is rebuilt in the edit call itself. Culling only flips a state
 * flag: ResetCullState writes it, and IsDrawable and IsShown read it. The record lookups accept a
 * missing record and fall back to 0 or false.
 */
#include "nodes/proxy/ProxyNode.h"

#include "ZelProperty.h"
#include "HostServices.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeDrawQueries.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"

#include <algorithm>

const char* const CProxyNode::kTemplateName = "CProxyNode Template";

CProxyNode::CProxyNode()
{
    m_vecSeedStreams.resize(kSeedCount);
    // Inside a constructor the virtual GetPropertyTemplate resolves to this class's own version,
    // so the node gets one record per row of the proxy template and the TemplateIndex values can
    // be used as record indices.
    Records().Reset(GetPropertyTemplate().size());
}

CProxyNode::~CProxyNode()
{
    m_skin.FreeAll();
    m_vecSeedStreams.clear();
}

// --- identity ------------------------------------------------------------------------------------

ZelGuid CProxyNode::GetClassId() const
{
    // {A63CC6A5-A286-48AE-9EFD-0B12E2B8B30F}, packed as the other kinds'
    // identifiers are.
    return ZelGuid{{0xA63CC6A5u, 0x48AEA286u, 0x120BFD9Eu, 0x0FB3B8E2u}};
}

const char* CProxyNode::GetTypeName() const
{
    return "Proxy";
}

const char* CProxyNode::GetKindName() const
{
    return "Proxy";
}

ZelGuid CProxyNode::GetKindId() const
{
    // {03612FE7-AE31-43AA-B887-5636B717EBC3}.
    return ZelGuid{{0x03612FE7u, 0x43AAAE31u, 0x365687B8u, 0xC3EB17B7u}};
}

RandomStream* CProxyNode::GetSeed(int nIndex)
{
    // The negative test has to come before the cast, which would turn -1 into a huge size_t. With
    // kSeedCount at 1, only index 0 gets a stream.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecSeedStreams.size())
        return nullptr;
    return &m_vecSeedStreams[static_cast<size_t>(nIndex)];
}

std::string CProxyNode::GetIconFile(HostPaths& paths)
{
    // The relative path brings its own leading slash, so it is appended as it stands.
    return paths.GetAppDirectory() + s_pIconPath;
}

// --- property edits and enable rules ---------------------------------------------------------------

void CProxyNode::UpdateFromProperties()
{
    // Leaving before the base call means that a suppressed edit marks nothing dirty and requests
    // no compute here.
    if (Flags().HasStateFlag(NodeFlags::kStateSuppressReactions))
        return;
    CNode::UpdateFromProperties();
    // Record edits exist only with the node's edit properties.
    if (!Edits().GetNodeEdits())
        return;
    const size_t nCount = std::min(static_cast<size_t>(kTemplateSize), Records().size());
    for (size_t i = 0; i < nCount; ++i)
    {
        const NodePropertyRecord* pRecord = Records().GetPropertyRecord(static_cast<int>(i));
        if (pRecord == nullptr || !pRecord->HasEdit())
            continue;
        // The flag is only ever set here; a record that is back to its unedited state does not
        // clear it.
        if (!pRecord->IsUnedited())
            Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
        // The rotations and the collision values move the proxy; the size
        // and the mesh change its skin alone.
        if (i >= static_cast<size_t>(kUpRotation))
            MarkDirty();
        else
            MarkGeometryDirty();
        if (CNodeTreeModel* pModel = GetTreeModel())
            pModel->RequestCompute();
        break;
    }
}

void CProxyNode::ReadXml(ZelMasterXMLInterface& xml)
{
    CNode::ReadXml(xml);
    MarkDirty();
}

// --- visibility and culling ----------------------------------------------------------------------

bool CProxyNode::IsDrawable(bool bWithAncestors) const
{
    return !Flags().HasStateFlag(NodeFlags::kStateCulled) && CNode::IsDrawable(bWithAncestors);
}

bool CProxyNode::AllowsCulling() const
{
    return RecordBool(kAllow);
}

void CProxyNode::ResetCullState(bool bCulled)
{
    // With "Collision:Allow" off the flag is cleared even when bCulled is true, so a proxy hidden
    // earlier comes back at the next reset after the property is turned off.
    Flags().SetStateFlag(NodeFlags::kStateCulled, bCulled && AllowsCulling());
}

// --- the proxy's own operations --------------------------------------------------------------------

int CProxyNode::GetProxyMeshId() const
{
    // A result of 0 means no mesh: ComputeGeometry then skips the asset lookup and sizes the
    // culling sphere from the spike radius instead of the box corners.
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(kMesh);
    if (pRecord == nullptr)
        return 0;
    // Without a node edit the record's own value is the material id; the
    // generator's mesh choice is the second value.
    if (!pRecord->IsTwoColumnEdit())
        return pRecord->GetSecondaryValue() != nullptr ? pRecord->GetSecondaryValue()->GetInt() : 0;
    return pRecord->GetSecondIndex();
}

int CProxyNode::GetProxyMaterialId() const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(kMesh);
    return pRecord != nullptr ? pRecord->GetIndex() : 0;
}

float CProxyNode::RecordFloat(int nIndex) const
{
    // A missing record reads as 0, which for a rotation is no turn and for a scale is a zero
    // factor.
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetFloat() : 0.0f;
}

bool CProxyNode::RecordBool(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr && pRecord->GetBool();
}

bool CProxyNode::IsShown() const
{
    return !IsHiddenWithGenerator(*this) && !Flags().HasStateFlag(NodeFlags::kStateCulled);
}

bool CProxyNode::IsSelectedOrGeneratorSelected() const
{
    return IsSelectedWithGenerator(*this);
}

/*
 * Sets up and tears down a spine node, answers what kind it is, and handles its frond mesh choice
 * and edits. Values come from records looked up by template index, so the constructor sizes the
 * records to the template before anything reads them. The frond mesh queries share one record: one
 * reads its value, the others test or clear the node's edit of it. A reset empties skeleton and
 * levels but keeps the node's records and seed streams.
 */
#include "nodes/spine/SpineNode.h"

#include "ZelBox.h"
#include "node/NodePropertyRecord.h"

CSpineNode::CSpineNode()
{
    // A virtual call made during construction resolves to this class's template, even when a
    // derived node is being built.
    Records().Reset(GetPropertyTemplate().size());
}

// Left to themselves, members would go in reverse declaration order, the hand-drawn record before
// the levels; the body frees the levels first.
CSpineNode::~CSpineNode()
{
    for (SpineLod& lod : m_mesh.m_vLods)
        lod.Free();
    // Deleted control points leave the model's list themselves.
    m_handDrawnEditing.ReleaseControlPointObjects();
    m_pSpineHandDrawn.reset();
    m_shape.m_pWeld.reset();
    for (std::unique_ptr<std::vector<SpineVertex>>& pPart : m_shape.m_apSkeleton)
        pPart.reset();
    m_mesh.m_vLods.clear();
}

// --- identity ------------------------------------------------------------------------------------

ZelGuid CSpineNode::GetClassId() const
{
    return ZelGuid{{0xF9E5F5B6u, 0x4D2F3756u, 0x5983468Au, 0x4B10A70Bu}};
}

const char* CSpineNode::GetTypeName() const
{
    return "Spine";
}

const char* CSpineNode::GetKindName() const
{
    return "Spine";
}

ZelGuid CSpineNode::GetKindId() const
{
    // {4276B3AB-F487-4E86-BB31-2598F94B70B5}: its 16 bytes in the usual
    // layout (32-bit, two 16-bit fields little-endian, then 8 bytes), packed
    // into the four words little-endian.
    return ZelGuid{{0x4276B3ABu, 0x4E86F487u, 0x982531BBu, 0xB5704BF9u}};
}

RandomStream* CSpineNode::GetSeed(int nIndex)
{
    if (nIndex < 0 || nIndex >= kSeedCount)
        return nullptr;
    return &m_aSeedStreams[nIndex];
}

// --- placement and compute -------------------------------------------------------------------

// --- assets --------------------------------------------------------------------------------------

int CSpineNode::GetMeshId() const
{
    // A missing record and a stored index of 0 give the caller the same answer.
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(kMaterialsFrond);
    return pRecord != nullptr ? pRecord->GetSecondIndex() : 0;
}

bool CSpineNode::HasMeshEdit() const
{
    return Edits().IsRecordEdited(kMaterialsFrond);
}

void CSpineNode::ClearMeshEdit()
{
    Edits().ClearRecordEdit(kMaterialsFrond);
}

int CSpineNode::CountPolygons(int) const
{
    return 0;
}

// --- edits and notifications -----------------------------------------------------------------

void CSpineNode::ResetLightmapScalar()
{
    Edits().ClearRecordEdit(kLightmapScale);
    CNode::ResetLightmapScalar();
}

void CSpineNode::ReleaseGeometry() {}

// --- the spine's own operations ----------------------------------------------------------------

void CSpineNode::ResetSkeleton()
{
    m_shape.ClearSkeleton();
    // Weld distance, wind values and materials in m_mesh keep their last values.
    m_mesh.FreeLevels();
    SetBounds(ZelBox());
    Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
}

bool CSpineNode::HasLeafStyleFronds() const
{
    const NodePropertyRecord* pFrond = Records().GetPropertyRecord(kGeometryTypesFrond);
    const NodePropertyRecord* pLeafStyle = Records().GetPropertyRecord(kLeafStyleFronds);
    // Both null tests precede the reads, so a missing record counts as off.
    return pFrond != nullptr && pLeafStyle != nullptr && pFrond->GetBool() && pLeafStyle->GetBool();
}

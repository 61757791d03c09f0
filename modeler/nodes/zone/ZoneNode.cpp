/*
 * Gives the zone its identity, seeds and simple answers, and holds the record lookups that its
 * drawing, lightmap and handle classes build on. The constructor sizes the records from the
 * property template, and the lookups then address them by the same indices. RecordFloat,
 * RecordBool and RecordCurve turn a missing record into a neutral value, so callers need no null
 * test, whereas EditOf returns null.
 */
#include "nodes/zone/ZoneNode.h"

#include "HostServices.h"
#include "node/CNodeGenerator.h"
#include "node/NodeDrawQueries.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"

const char* const CZoneNode::kTemplateName = "CZoneNode Template";

CZoneNode::CZoneNode()
{
    m_vecSeedStreams.resize(kSeedCount);
    m_matFrameBeforeOrientation.SetIdentity();
    Records().Reset(GetPropertyTemplate().size());
}

CZoneNode::~CZoneNode()
{
    m_skinOutline.FreeAll();
    m_mapMaskCandidates.clear();
    m_mapLodBasis.clear();
    m_vCandidates.clear();
    m_vSkins.clear();
    m_vecSeedStreams.clear();
}

// --- identity ------------------------------------------------------------------------------------

ZelGuid CZoneNode::GetClassId() const
{
    return ZelGuid{{0x0DB7EBC2u, 0x4A0F321Fu, 0xD4B1F79Bu, 0x6FD1C197u}};
}

const char* CZoneNode::GetTypeName() const
{
    return "Zone";
}

const char* CZoneNode::GetKindName() const
{
    return "Zone";
}

// The two 16-bit fields AE31 and 43AA share a word as 0x43AAAE31, and the last eight bytes are
// read low byte first: B8 87 56 36 becomes 0x365687B8.
ZelGuid CZoneNode::GetKindId() const
{
    // {03612FE7-AE31-43AA-B887-5636B717EBC3}, packed as the other kinds'
    // identifiers are.
    return ZelGuid{{0x03612FE7u, 0x43AAAE31u, 0x365687B8u, 0xC3EB17B7u}};
}

RandomStream* CZoneNode::GetSeed(int nIndex)
{
    // The sign is tested before the cast, which would turn a negative index into a huge one;
    // callers get null when out of range.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecSeedStreams.size())
        return nullptr;
    return &m_vecSeedStreams[static_cast<size_t>(nIndex)];
}

std::string CZoneNode::GetIconFile(bool bMeshes, HostPaths& paths)
{
    return paths.GetAppDirectory() + IconPath(bMeshes);
}

// --- simple answers ------------------------------------------------------------------------------

int CZoneNode::CountPolygons(int) const
{
    // Zero even for a zone with meshes.
    return 0;
}

bool CZoneNode::IsDrawable(bool bWithAncestors) const
{
    if (!Flags().HasStateFlag(NodeFlags::kStateValidPosition) || IsRemovedFromDrawing(*this) ||
        IsHiddenWithGenerator(*this))
        return false;
    // The ancestors count only on request; the zone's own state has already passed.
    return !bWithAncestors || AreAncestorsDrawable();
}

void CZoneNode::ComputeGeometry()
{
    // Only ever sets the flag; turning the meshes off does not clear it here.
    if (IsMeshActive() && RecordBool(kIncludeInModel))
        Flags().SetStateFlag(NodeFlags::kStateHasSkin, true);
}

void CZoneNode::GetWindDataAt(float afResult[4], float, uint32_t uiIndex, int& nCount) const
{
    // Every child gets the wind of the point where the zone hangs.
    const float fAttachment = Edits().GetEditValue(&NodeEditRecord::m_pPosition) + m_fAbsoluteStartPercent;
    // The position asked for is ignored: a position edit of 0.25 on a start of 0.1 gives 0.35 for
    // any child.
    CNode::GetWindDataAt(afResult, fAttachment, uiIndex, nCount);
}

// --- the zone's own operations -------------------------------------------------------------------

int CZoneNode::GetZoneMeshId() const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(kMeshes);
    if (pRecord == nullptr)
        return 0;
    // Without a node edit the record's own value is the material id; the
    // generator's mesh choice is the second value.
    if (!pRecord->IsTwoColumnEdit() && pRecord->GetSecondaryValue() != nullptr)
        return pRecord->GetSecondaryValue()->GetInt();
    // Reached with a node edit, or when the record has no second value.
    return pRecord->GetSecondIndex();
}

int CZoneNode::GetZoneMaterialId() const
{
    // Mesh and material share the "Meshes" record; this is its first index, GetZoneMeshId reads
    // the second.
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(kMeshes);
    return pRecord != nullptr ? pRecord->GetIndex() : 0;
}

void CZoneNode::SetZoneFlag(uint8_t uiFlag, bool bOn)
{
    // The operators work in int, hence the cast back: clearing 0x04 from 0x05 leaves 0x01.
    m_uiZoneFlags = static_cast<uint8_t>(bOn ? (m_uiZoneFlags | uiFlag) : (m_uiZoneFlags & ~uiFlag));
}

float CZoneNode::RecordFloat(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetFloat() : 0.0f;
}

bool CZoneNode::RecordBool(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr && pRecord->GetBool();
}

float CZoneNode::RecordCurve(int nIndex, float t) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    // 1 leaves a product unchanged, unlike the 0 that RecordFloat gives.
    return pRecord != nullptr ? pRecord->EvaluateProfile(GetHostServices(), t) : 1.0f;
}

ZelProperty* CZoneNode::EditOf(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetEditProperty() : nullptr;
}

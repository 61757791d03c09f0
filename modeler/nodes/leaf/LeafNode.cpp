/*
 * Holds the core the leaf's other operations share: identity, the mesh choice, level skins, bounds
 * and the small readers that turn property records into plain values. The constructor sizes the
 * record set to the property template, so the template indices address the records. GetLeafMeshId
 * separates cards (0) from meshes, and UpdateBounds builds its box from that answer plus the
 * width, height and leaf position, which must be current before it runs. AnchorSkins hands the
 * same position to the skins, so both belong after a move of the leaf.
 */
#include "nodes/leaf/LeafNode.h"

#include "ZelBox.h"
#include "HostServices.h"
#include "assets/SMeshAsset.h"
#include "node/AssetLibrary.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodePropertyRecord.h"

#include <algorithm>
#include <cmath>

namespace
{
// The built-in leaf's mesh id in "Leaves:Type".
const int kBuiltInLeafMesh = -3;

bool IsFinite(const ZelVector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Finite corners, minimum not above maximum on any axis.
bool IsUsableBox(const ZelVector3& vMin, const ZelVector3& vMax)
{
    // The finite test is needed for infinities, which can be in order and pass the comparisons; a
    // NaN would fail those by itself. Equal corners pass, so a flat or point-sized box is usable.
    return IsFinite(vMin) && IsFinite(vMax) && vMin.x <= vMax.x && vMin.y <= vMax.y && vMin.z <= vMax.z;
}

ZelBox CubeOfHalfSize(float fHalf)
{
    return ZelBox(-fHalf, -fHalf, -fHalf, fHalf, fHalf, fHalf);
}
} // namespace

const char* const CLeafNode::kTemplateName = "CLeafNode Template";

CLeafNode::CLeafNode()
{
    // Inside the constructor the virtual call resolves to this class's own template, even if a
    // derived class is being built.
    Records().Reset(GetPropertyTemplate().size());
}

CLeafNode::~CLeafNode()
{
    // The body runs before members are destroyed, so the skins go while the drawing, bake and
    // handle helpers that refer to this node still exist.
    m_pWeldRecord.reset();
    m_vecLods.clear();
    m_vecLods.shrink_to_fit();
}

// --- identity ------------------------------------------------------------------------------------

// Both identifiers pack their 16 bytes in the usual layout (32-bit, two
// 16-bit fields little-endian, then 8 bytes) into four words little-endian.
ZelGuid CLeafNode::GetClassId() const
{
    // {19E97B12-874D-4B6D-BB26-F66D425C9830}
    return ZelGuid{{0x19E97B12u, 0x4B6D874Du, 0x6DF626BBu, 0x30985C42u}};
}

const char* CLeafNode::GetTypeName() const
{
    return "Leaf";
}

const char* CLeafNode::GetKindName() const
{
    return "Leaf";
}

ZelGuid CLeafNode::GetKindId() const
{
    // {FF6D32DC-3D7C-4B70-BD94-B5D765314A4A}
    return ZelGuid{{0xFF6D32DCu, 0x4B703D7Cu, 0xD7B594BDu, 0x4A4A3165u}};
}

RandomStream* CLeafNode::GetSeed(int nIndex)
{
    // The valid range is 0 to 2; the pointer returned leads into the node itself and ends with it.
    if (nIndex < 0 || nIndex >= kSeedCount)
        return nullptr;
    return &m_aSeedStreams[nIndex];
}

std::string CLeafNode::GetIconFile(HostPaths& paths)
{
    return paths.GetAppDirectory() + s_pIconPath;
}

// --- placement -----------------------------------------------------------------------------------

bool CLeafNode::ComputeChildFrame(float, float, ZelVector3&, ZelMatrix3&, ZelMatrix3&, float&, PlacementContext*,
                                  uint32_t, CNodeGenerator*, bool)
{
    return false;
}

// --- the leaf's own operations -------------------------------------------------------------------

int CLeafNode::GetLeafMeshId() const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(kLeavesType);
    // A missing record reads as 0, so the leaf is treated as a card.
    if (pRecord == nullptr)
        return 0;
    // Without a node edit the record's own value is the material id; the
    // generator's mesh choice is the second value.
    if (!pRecord->IsTwoColumnEdit() && pRecord->GetSecondaryValue() != nullptr)
        return pRecord->GetSecondaryValue()->GetInt();
    // Reached for a node edit and also for a record without a second value.
    return pRecord->GetSecondIndex();
}

void CLeafNode::FreeLodSkins()
{
    // Only the skin goes; each level's flags survive, including the absent mark.
    for (LeafLod& lod : m_vecLods)
        lod.pSkin.reset();
}

void CLeafNode::ResizeLods(size_t nCount)
{
    m_vecLods.resize(nCount);
}

void CLeafNode::UpdateBounds()
{
    ZelBox box;
    const int nMesh = GetLeafMeshId();
    if (nMesh == 0)
    {
        // Half the card's diagonal: width 3 and height 4 give 2.5, a cube from -2.5 to 2.5 on each
        // axis.
        box = CubeOfHalfSize(0.5f * std::sqrt(m_fWidth * m_fWidth + m_fHeight * m_fHeight));
    }
    else
    {
        const SMeshAsset* pMesh = nullptr;
        const CNodeTreeModel* pModel = GetTreeModel();
        // The built-in leaf comes from the model itself, any other id from its asset library;
        // without a model neither is found and the box keeps its default state until the check
        // below.
        if (nMesh == kBuiltInLeafMesh)
            pMesh = pModel != nullptr ? pModel->GetBuiltInLeafMesh() : nullptr;
        else if (AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr)
            pMesh = pAssets->GetMesh(nMesh);
        if (pMesh != nullptr)
        {
            const SMeshLod& lod = pMesh->Lods[0];
            // The extents are six floats, the minimum corner first and the maximum from index 3.
            const ZelVector3 vMin = ZelVector3::Load(lod.Extents);
            const ZelVector3 vMax = ZelVector3::Load(lod.Extents + 3);
            if (IsUsableBox(vMin, vMax) && !lod.Vertices.empty())
            {
                // The corner farther from the mesh's origin sets the half size. Corners (-1, 0, 0)
                // and (2, 2, 1) have lengths 1 and 3, so a leaf of width and height 4 gets a half
                // size of 12.
                const ZelVector3& vFar = Length(vMin) > Length(vMax) ? vMin : vMax;
                box = CubeOfHalfSize(Length(vFar) * std::max(m_fWidth, m_fHeight));
            }
            else
            {
                // A mesh without vertices or with unusable extents shrinks to a point at the leaf.
                box = ZelBox(0, 0, 0, 0, 0, 0);
            }
        }
    }
    // A non-finite width or height carries straight into the cube and is caught here, before the
    // box is shifted.
    if (!box.IsValid() || !IsUsableBox(box.m_vMin, box.m_vMax))
        box = ZelBox(0, 0, 0, 0, 0, 0);
    // Up to here the box is centred on the origin; both corners move by the same offset, which
    // keeps its size.
    box.m_vMin += m_vecLeafPosition;
    box.m_vMax += m_vecLeafPosition;
    SetBounds(box);
}

// --- helpers -------------------------------------------------------------------------------------

ZelProperty* CLeafNode::EditOf(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    // Null stands for a missing record as well as for a record without an edit.
    return pRecord != nullptr ? pRecord->GetEditProperty() : nullptr;
}

void CLeafNode::AnchorSkins()
{
    // The facing flag must be settled before this call, as it selects the anchor mode;
    // BuildCardLod applies the same rule.
    const bool bRelative = !HasLeafFlag(kFlagFacing);
    for (LeafLod& lod : m_vecLods)
    {
        if (lod.pSkin)
            lod.pSkin->SetAnchor(m_vecLeafPosition, bRelative);
    }
}

void CLeafNode::SetLeafFlag(uint8_t uiFlag, bool bOn)
{
    // The operators work on int, hence the cast back to eight bits. Clearing 0x04 in 0x05 leaves
    // 0x01, and other bits stay as they were.
    m_uiLeafFlags = static_cast<uint8_t>(bOn ? (m_uiLeafFlags | uiFlag) : (m_uiLeafFlags & ~uiFlag));
}

float CLeafNode::RecordFloat(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetFloat() : 0.0f;
}

bool CLeafNode::RecordBool(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr && pRecord->GetBool();
}

float CLeafNode::RecordCurve(int nIndex, float t) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    // A missing record gives 1 here, unlike the 0 of RecordFloat.
    return pRecord != nullptr ? pRecord->EvaluateProfile(GetHostServices(), t) : 1.0f;
}

int32_t CLeafNode::RecordEditInt(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetEditInt() : 0;
}

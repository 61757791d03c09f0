// A force's part of the model file beyond its properties: the geometry of
// an included mesh force, one skin per level of detail, in model space.

#include "forces/CForceObject.h"

#include "ZelMasterXMLInterface.h"
#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "HostServices.h"

namespace
{
// The writer and the reader must pass the same prefix for a saved skin to be found again.
const char* const kSkinPrefix = "MeshForce";

// Sums the matrix's three axis vectors, weighted by the components, so (0, 0, 1) gives elements 8
// to 10. The translation is left out, as a direction must not move.
ZelVector3 Rotate(const ZelMatrix4& rotation, const float* p)
{
    const ZelVector3 v(p[0], p[1], p[2]);
    return v.x * ZelVector3::Load(rotation.m_af) + v.y * ZelVector3::Load(rotation.m_af + 4) +
           v.z * ZelVector3::Load(rotation.m_af + 8);
}

// Unit length unless zero.
void StoreRotated(const ZelMatrix4& rotation, float* p)
{
    Normalised(Rotate(rotation, p)).Store(p);
}

// A copy of a local-space skin placed in model space.
NodeSkin ToModelSpace(const NodeSkin& skin, const ZelMatrix4& placement, const ZelMatrix4& rotation)
{
    NodeSkin copy(skin);
    NodeSkinVertex* pVertices = copy.GetVertices();
    for (std::uint32_t i = 0; i < copy.GetVertexCount(); ++i)
    {
        NodeSkinVertex& vertex = pVertices[i];
        const ZelVector3 vPosition = placement.TransformPoint(ZelVector3::Load(vertex.m_afPosition));
        vPosition.Store(vertex.m_afPosition);
        // The level-of-detail position is overwritten with the placed position instead of being
        // transformed itself, unlike in MakeExportPiece, so a saved vertex has both in one place.
        vPosition.Store(vertex.m_afLodPosition);
        StoreRotated(rotation, vertex.m_afNormal);
        StoreRotated(rotation, vertex.m_afBinormal);
        StoreRotated(rotation, vertex.m_afTangent);
    }
    return copy;
}
} // namespace

// Writes into the element that is current on entry and leaves it current. A hidden force, another
// kind or a mesh that is not included adds nothing.
void CForceObject::WriteXml(ZelMasterXMLInterface& xml)
{
    HostServices& host = GetHostServices();
    if (IsHidden() || GetForceType() != kMesh || !m_props.m_pIncludeInModel->GetBool())
        return;
    // Neither the occlusion values nor the skins are written during an autosave or while an undo
    // is applied.
    if ((host.IsAutoSaving() || host.IsApplyingUndo()))
        return;

    if (xml.AddChild("AmbientOcclusion"))
    {
        xml.WriteFloat("Offset", static_cast<float>(m_props.m_pAoOffset->GetFloat()));
        xml.WriteFloat("Contrast", static_cast<float>(m_props.m_pAoContrast->GetFloat()));
        xml.WriteFloat("Min", static_cast<float>(m_props.m_pAoMin->GetFloat()));
        xml.WriteFloat("Max", static_cast<float>(m_props.m_pAoMax->GetFloat()));
        xml.ToParent();
    }

    // The force's placement is its transform.
    ZelMatrix4 placement;
    GetMatrix(placement);
    ZelMatrix4 rotation;
    rotation.RotateAxisAngle(GetRotation());
    const int nMaterial = MaterialId();
    const size_t n = m_vLods.size();
    for (size_t i = 0; i < n; ++i)
    {
        const NodeSkin skin = ToModelSpace(m_vLods[i].m_cSkin, placement, rotation);
        // Level 0 goes straight into the force's element and the others into a "LODs" group. With
        // three levels Count is 2 and Level runs over 1 and 2; with two, the group is opened and
        // closed in the same pass; with one, there is no group.
        if (i == 0)
        {
            skin.WriteXml(GetHostServices(), true, xml, kSkinPrefix, nMaterial, true, false, false);
            continue;
        }
        if (i == 1)
        {
            xml.AddChild("LODs");
            xml.WriteAttributeInt("Count", static_cast<int>(n - 1));
        }
        xml.AddChild("LOD");
        xml.WriteAttributeInt("Level", static_cast<int>(i));
        skin.WriteXml(GetHostServices(), true, xml, kSkinPrefix, nMaterial, true, false, false);
        xml.ToParent();
        if (i == n - 1)
            xml.ToParent();
    }
}

void CForceObject::ReadXml(ZelMasterXMLInterface& xml)
{
    // The level count comes from the file; it is believed only as far as
    // "LOD" elements back it, so a damaged count cannot size the list.
    size_t n = 1;
    if (xml.ToChild("LODs"))
    {
        const int nCount = xml.ReadAttributeInt("Count", 0);
        size_t nElements = 0;
        if (xml.ToFirstChild())
        {
            do
                ++nElements;
            while (xml.ToNextSibling());
            xml.ToParent();
        }
        // Level 0 lies outside the group and is always counted. A Count of 1000 over 2 children
        // gives 3 levels, a Count of 1 over 5 children gives 2, and zero or a negative Count
        // leaves 1.
        if (nCount > 0)
            n += std::min(static_cast<size_t>(nCount), nElements);
        // The reader has to be back on the force's element, because level 0 is read from there.
        xml.ToParent();
    }
    // Clearing first gives each level a new entry, so a level without a matching element keeps no
    // old geometry.
    m_vLods.clear();
    m_vLods.resize(n);
    m_vLods[0].m_cSkin.ReadXml(GetHostServices(), xml, kSkinPrefix, "", true);
    if (n > 1 && xml.ToChild("LODs"))
    {
        if (xml.ToFirstChild())
        {
            do
            {
                // In a do-while loop, continue still runs the condition, so the reader moves on to
                // the next sibling.
                if (!xml.IsCurrentName("LOD"))
                    continue;
                const int nLevel = xml.ReadAttributeInt("Level", 0);
                // A missing Level reads as 0 and is dropped here, as is one beyond the list.
                if (nLevel >= 1 && static_cast<size_t>(nLevel) < n)
                    m_vLods[static_cast<size_t>(nLevel)].m_cSkin.ReadXml(GetHostServices(), xml, kSkinPrefix, "", true);
            } while (xml.ToNextSibling());
            xml.ToParent();
        }
        xml.ToParent();
    }
    // Nothing is rebuilt while reading; the flags leave that work for later.
    m_rebuild.m_bReloadIndicators = true;
    m_rebuild.m_bRebuildLodMeshes = true;
    m_rebuild.m_bComputeAfterRebuild = true;
}

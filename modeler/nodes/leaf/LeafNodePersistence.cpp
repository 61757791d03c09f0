// CLeafNode: the leaf's part of the model file. Every leaf keeps its
// collision state; an active leaf of a real save also stores its geometry
// per level of detail, so the Compiler can build from the file without
// computing the tree. The Modeler reads back only the collision state and
// the skins; the rest is recomputed from the properties.

#include "nodes/leaf/LeafNode.h"

#include "ZelMasterXMLInterface.h"
#include "HostServices.h"
#include "node/NodePropertyRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
const char* const kSkinPrefix = "LeafMesh";

// Three floats as 12 little-endian bytes, whatever the host's byte order.
void PackOffset(const ZelVector3& v, unsigned char abBytes[12])
{
    const float afValues[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i)
    {
        uint32_t uBits = 0;
        std::memcpy(&uBits, &afValues[i], sizeof(uBits));
        for (int b = 0; b < 4; ++b)
            abBytes[4 * i + b] = static_cast<unsigned char>(uBits >> (8 * b));
    }
}

ZelVector3 UnpackOffset(const unsigned char abBytes[12])
{
    float afValues[3];
    for (int i = 0; i < 3; ++i)
    {
        uint32_t uBits = 0;
        for (int b = 0; b < 4; ++b)
            uBits |= static_cast<uint32_t>(abBytes[4 * i + b]) << (8 * b);
        std::memcpy(&afValues[i], &uBits, sizeof(uBits));
    }
    return ZelVector3(afValues[0], afValues[1], afValues[2]);
}

// The "LOD" children of the cursor's element; the cursor stays.
int CountLodElements(ZelMasterXMLInterface& xml)
{
    if (!xml.ToFirstChild())
        return 0;
    int nCount = 0;
    do
    {
        if (xml.IsCurrentName("LOD"))
            ++nCount;
    } while (xml.ToNextSibling());
    xml.ToParent();
    return nCount;
}
} // namespace

void CLeafNode::WriteXml(ZelMasterXMLInterface& xml)
{
    CNode::WriteXml(xml);

    if (xml.AddChild("Collision"))
    {
        unsigned char abOffset[12];
        PackOffset(m_vecCollisionOffset, abOffset);
        xml.WriteBinary("CollisionOffset", abOffset, 12);
        xml.WriteBool("Culled", Flags().HasStateFlag(NodeFlags::kStateCulled));
        xml.ToParent();
    }

    // Auto-save backups and undo steps being applied carry no geometry, and
    // neither does a leaf that is not drawn.
    HostServices& host = GetHostServices();
    if (!IsActiveInTree() || ((host.IsAutoSaving() || host.IsApplyingUndo())))
        return;

    if (xml.AddChild("AmbientOcclusion"))
    {
        xml.WriteFloat("Offset", RecordFloat(kAoOffset));
        xml.WriteFloat("Contrast", RecordFloat(kAoContrast));
        xml.WriteFloat("Min", RecordFloat(kAoMin));
        xml.WriteFloat("Max", RecordFloat(kAoMax));
        xml.ToParent();
    }
    const NodePropertyRecord* pGroup = Records().GetPropertyRecord(kWindGroup);
    xml.WriteInt("WindGroup", (pGroup != nullptr ? pGroup->GetOptionIndex() : 0) + 1);
    xml.WriteBool("Facing", HasLeafFlag(kFlagFacing));

    if (!xml.AddChild("LODs"))
        return;
    xml.WriteAttributeInt("Count", static_cast<int>(m_vecLods.size()));
    const NodePropertyRecord* pType = Records().GetPropertyRecord(kLeavesType);
    const int nMaterial = pType != nullptr ? pType->GetIndex() : 0;
    const bool bMesh = GetLeafMeshId() != 0;
    for (size_t i = 0; i < m_vecLods.size(); ++i)
    {
        xml.AddChild("LOD");
        xml.WriteAttributeInt("Level", static_cast<int>(i));
        if (const NodeSkin* pSkin = m_vecLods[i].pSkin.get())
        {
            // A mesh's triangles are saved wound to agree with their normals;
            // the node keeps its own skin as drawn.
            if (bMesh)
            {
                NodeSkin rewound(*pSkin);
                rewound.FixWindingByNormals();
                rewound.WriteXml(GetHostServices(), true, xml, kSkinPrefix, nMaterial, false, true, false);
            }
            else
            {
                pSkin->WriteXml(GetHostServices(), true, xml, kSkinPrefix, nMaterial, false, true, false);
            }
        }
        xml.ToParent(); // LOD
    }
    xml.ToParent(); // LODs
}

void CLeafNode::ReadXml(ZelMasterXMLInterface& xml)
{
    CNode::ReadXml(xml);

    if (xml.ToChild("Collision"))
    {
        unsigned char abOffset[12];
        if (xml.ReadBinary("CollisionOffset", abOffset, 12))
            m_vecCollisionOffset = UnpackOffset(abOffset);
        Flags().SetStateFlag(NodeFlags::kStateCulled, xml.ReadBool("Culled", false));
        xml.ToParent();
    }

    if (xml.ToChild("LODs"))
    {
        // The writer stores one "LOD" element per record, so a count beyond
        // them is not trusted to size the records.
        const int nStated = xml.ReadAttributeInt("Count", 0);
        const int nElements = CountLodElements(xml);
        int nCount = std::max(nStated, 0);
        if (nCount > nElements)
        {
            PrintWarning("Leaf levels of detail: the count %d exceeds the %d level elements; %d are read.\n", nStated,
                         nElements, nElements);
            nCount = nElements;
        }
        ResizeLods(static_cast<size_t>(nCount));

        const bool bAny = xml.ToFirstChild();
        for (bool bChild = bAny; bChild; bChild = xml.ToNextSibling())
        {
            if (!xml.IsCurrentName("LOD"))
                continue;
            const int nLevel = xml.ReadAttributeInt("Level", -1);
            if (nLevel < 0 || nLevel >= nCount)
                continue;
            LeafLod& lod = m_vecLods[static_cast<size_t>(nLevel)];
            if (!lod.pSkin)
                lod.pSkin = std::make_unique<NodeSkin>();
            lod.pSkin->ReadXml(GetHostServices(), xml, kSkinPrefix, "", true);
        }
        if (bAny)
            xml.ToParent(); // LODs
        xml.ToParent();     // the node's element
    }

    // The base block's own values win over the collision state read above.
    CNode::ReadXml(xml);
    MarkDirty();
}

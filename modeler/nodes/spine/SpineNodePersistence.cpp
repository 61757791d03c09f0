// CSpineNode: the spine's part of the model file. An active node of a real
// save stores the geometry it last computed (every level's skins of every
// part, with the bone records) so that the Compiler finds finished geometry;
// the Modeler reads back only the skins and recomputes the rest.

#include "nodes/spine/SpineNode.h"

#include "ZelMasterXMLInterface.h"
#include "HostServices.h"
#include "node/AssetLibrary.h"
#include "node/CNodeTreeModel.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/SpinePart.h"

#include <memory>

namespace
{
// The most levels of detail a model has; a file's level count beyond it is
// refused.
const int kMaxLevelsOfDetail = 4;

// A skin of a new part, read under its prefix; a skin whose element turns
// out broken is dropped rather than kept half read.
std::unique_ptr<NodeSkin> ReadSkin(HostConsole& console, ZelMasterXMLInterface& xml, const char* pPrefix,
                                   const char* pAltPrefix)
{
    auto pSkin = std::make_unique<NodeSkin>();
    // The caller assigns this null to the part, so a broken element leaves that skin unset while
    // the rest of the part is still read.
    if (!pSkin->ReadXml(console, xml, pPrefix, pAltPrefix, true))
        return nullptr;
    return pSkin;
}

// Part elements of one "LOD" element into the record; the cursor stays on
// the "LOD" element.
void ReadParts(const CSpineNode& node, ZelMasterXMLInterface& xml, SpineLod& lod)
{
    // With no child the cursor has not moved, so returning without ToParent keeps it on the "LOD"
    // element.
    if (!xml.ToFirstChild())
        return;
    do
    {
        // In a do-while loop, continue jumps to the condition, so a skipped element still advances
        // to the next sibling.
        if (!xml.IsCurrentName("Part"))
            continue;
        const int nIndex = xml.ReadAttributeInt("Index", 0);
        // Checked before the index reaches m_apParts, which has kPartCount slots.
        if (nIndex < 0 || nIndex >= SpineLod::kPartCount)
        {
            node.PrintWarning("Spine geometry: a part with the index %d is skipped (parts are 0 to 2).\n", nIndex);
            continue;
        }
        auto pPart = std::make_unique<SpinePart>();
        // The child is only probed for. The cursor returns to "Part" before the read, because
        // ReadSkin is given a name prefix and not the element itself.
        if (xml.ToChild("BranchSkin"))
        {
            xml.ToParent();
            pPart->m_pBranchSkin = ReadSkin(node.GetHostServices(), xml, "Branch", "");
        }
        if (xml.ToChild("FrondSkin"))
        {
            xml.ToParent();
            pPart->m_pFrondSkin = ReadSkin(node.GetHostServices(), xml, "Frond", "");
        }
        if (xml.ToChild("FrondMeshSkin"))
        {
            xml.ToParent();
            pPart->m_pFrondMeshSkin = ReadSkin(node.GetHostServices(), xml, "FrondMesh", "LeafMesh");
        }
        if (xml.ToChild("LeafMeshSkin"))
        {
            xml.ToParent();
            // Leaf meshes share the slot of frond meshes, as leaf fronds below share that of
            // fronds. If a part holds both elements, the one read later replaces the earlier.
            pPart->m_pFrondMeshSkin = ReadSkin(node.GetHostServices(), xml, "LeafMesh", "FrondMesh");
        }
        if (xml.ToChild("LeafFrondSkin"))
        {
            xml.ToParent();
            pPart->m_pFrondSkin = ReadSkin(node.GetHostServices(), xml, "LeafFrond", "Frond");
        }
        if (xml.ToChild("CapSkin"))
        {
            xml.ToParent();
            auto pCap = std::make_unique<Cap>();
            // The cap goes into the part only after a successful read, so a failed one leaves
            // m_pCap null.
            if (pCap->ReadXml(node.GetHostServices(), xml))
                pPart->m_pCap = std::move(pCap);
        }
        // Stored last and whole: a second "Part" with the same index replaces the first, with
        // nothing merged. The "Bones" element is not read, so m_vBones stays empty here.
        lod.m_apParts[nIndex] = std::move(pPart);
    } while (xml.ToNextSibling());
    xml.ToParent();
}
} // namespace

void CSpineNode::WriteXml(ZelMasterXMLInterface& xml)
{
    // The base data is written before the early return below, so backups and undo records still
    // carry the node itself.
    CNode::WriteXml(xml);
    // Auto-save backups and undo records carry no geometry, and neither does
    // a node that is not drawn.
    HostServices& host = GetHostServices();
    if (!IsActiveInTree() || ((host.IsAutoSaving() || host.IsApplyingUndo())))
        return;

    if (xml.AddChild("AmbientOcclusion"))
    {
        xml.WriteFloat("Offset", RecordValues().Float(kAmbientOcclusionOffset));
        xml.WriteFloat("Contrast", RecordValues().Float(kAmbientOcclusionContrast));
        xml.WriteFloat("Min", RecordValues().Float(kAmbientOcclusionMin));
        xml.WriteFloat("Max", RecordValues().Float(kAmbientOcclusionMax));
        xml.ToParent();
    }
    const bool bLeafStyle = HasLeafStyleFronds();
    // Stored one higher than the option, so option 0 is written as 1.
    if (bLeafStyle)
        xml.WriteInt("WindGroup", RecordValues().Option(kWindGroupOption) + 1);

    if (!xml.AddChild("LODs"))
        return;
    // ReadXml sizes its level vector from this count, so it has to cover every "LOD" element
    // written below.
    xml.WriteAttributeInt("Count", static_cast<int>(m_mesh.m_vLods.size()));
    const CNodeTreeModel* pModel = GetTreeModel();
    const AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    const bool bBlendMaterial =
        pAssets != nullptr && pAssets->MaterialBlendsBranchIntersections(m_mesh.m_nBranchMaterial);
    const int nParts = m_shape.VisitedPartCount();
    for (size_t n = 0; n < m_mesh.m_vLods.size(); ++n)
    {
        const SpineLod& lod = m_mesh.m_vLods[n];
        xml.AddChild("LOD");
        xml.WriteAttributeInt("Level", static_cast<int>(n));
        // Blending is decided per level: the material must blend intersections and this level must
        // actually be welded.
        const bool bBlend = lod.m_bWelded && bBlendMaterial;
        for (int p = 0; p < nParts; ++p)
        {
            // Written even when the part pointer is null, so each level lists the same part
            // indices. Such a part holds only a "Bones" element with count 0.
            xml.AddChild("Part");
            xml.WriteAttributeInt("Index", p);
            const SpinePart* pPart = lod.m_apParts[p].get();
            if (pPart != nullptr)
            {
                if (pPart->m_pBranchSkin)
                    pPart->m_pBranchSkin->WriteXml(GetHostServices(), true, xml, "Branch", m_mesh.m_nBranchMaterial,
                                                   true, false, bBlend);
                if (pPart->m_pCap)
                    pPart->m_pCap->WriteXml(GetHostServices(), true, xml, m_mesh.m_nCapMaterial);
                const NodeSkin* pMesh = pPart->m_pFrondMeshSkin.get();
                const NodeSkin* pFrond = pPart->m_pFrondSkin.get();
                // At most one of the two is written, and the mesh wins. A mesh without indices
                // counts as absent, so the frond skin gets its turn.
                if (pMesh != nullptr && pMesh->GetIndexCount() > 0)
                    pMesh->WriteXml(GetHostServices(), true, xml, bLeafStyle ? "LeafMesh" : "FrondMesh",
                                    m_mesh.m_nFrondMaterial, true, true, false);
                else if (pFrond != nullptr && pFrond->GetIndexCount() > 0)
                    pFrond->WriteXml(GetHostServices(), true, xml, bLeafStyle ? "LeafFrond" : "Frond",
                                     m_mesh.m_nFrondMaterial, false, true, false);
            }
            xml.AddChild("Bones");
            // A null part gives 0 bones, which also keeps the loop below from dereferencing pPart.
            const int nBones = pPart != nullptr ? static_cast<int>(pPart->m_vBones.size()) : 0;
            xml.WriteAttributeInt("Count", nBones);
            for (int b = 0; b < nBones; ++b)
                pPart->m_vBones[static_cast<size_t>(b)].WriteXml(xml);
            xml.ToParent(); // Bones
            xml.ToParent(); // Part
        }
        xml.ToParent(); // LOD
    }
    xml.ToParent(); // LODs
}

void CSpineNode::ReadXml(ZelMasterXMLInterface& xml)
{
    CNode::ReadXml(xml);
    if (xml.ToChild("LODs"))
    {
        const int nCount = xml.ReadAttributeInt("Count", 0);
        // Refused before the resize, since a negative count cast to size_t would ask for an
        // enormous vector. The node's other data is kept and the cursor is still restored below.
        if (nCount < 0 || nCount > kMaxLevelsOfDetail)
        {
            PrintWarning("Spine geometry: the level count %d is outside 0 to %d; the levels are not read.\n", nCount,
                         kMaxLevelsOfDetail);
        }
        else
        {
            // The count sets the size, not the number of "LOD" elements found, so a level the file
            // leaves out still has its slot.
            m_mesh.m_vLods.resize(static_cast<size_t>(nCount));
            const bool bAny = xml.ToFirstChild();
            for (bool bChild = bAny; bChild; bChild = xml.ToNextSibling())
            {
                if (!xml.IsCurrentName("LOD"))
                    continue;
                const int nLevel = xml.ReadAttributeInt("Level", 0);
                if (nLevel < 0)
                {
                    PrintWarning("Spine geometry: a level with the number %d is skipped.\n", nLevel);
                    continue;
                }
                // Levels are numbered from 0, so with a count of 2 only levels 0 and 1 have a
                // slot; level 2 is passed over without a warning.
                if (nLevel >= nCount)
                    continue;
                ReadParts(*this, xml, m_mesh.m_vLods[static_cast<size_t>(nLevel)]);
            }
            // Steps up only if ToFirstChild stepped down; otherwise an empty "LODs" element would
            // leave the cursor one level too high.
            if (bAny)
                xml.ToParent(); // LODs
        }
        xml.ToParent(); // Extra
    }
    // Reached on every path, including a refused count or no "LODs" element, because the skins
    // read here do not replace a recompute.
    MarkDirty();
}

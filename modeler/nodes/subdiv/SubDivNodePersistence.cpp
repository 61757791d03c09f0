// CSubDivNode: the node's part of the model file. An active node stores its
// occlusion settings and its two skins once per level of detail (the
// subdivision skin has no levels of its own), so the Compiler finds the
// geometry where it looks for every node's; reading takes level 0 back.

#include "nodes/subdiv/SubDivNode.h"

#include "ZelMasterXMLInterface.h"
#include "HostServices.h"
#include "node/AssetLibrary.h"
#include "node/CNodeTreeModel.h"

void CSubDivNode::WriteXml(ZelMasterXMLInterface& xml)
{
    CNode::WriteXml(xml);
    HostServices& host = GetHostServices();
    if (!IsActiveInTree() || ((host.IsAutoSaving() || host.IsApplyingUndo())))
        return;

    if (xml.AddChild("AmbientOcclusion"))
    {
        float fOffset = 0.0f;
        float fContrast = 0.0f;
        float fMinimum = 0.0f;
        float fMaximum = 0.0f;
        GetOcclusionPass().GetOcclusionParameters(fOffset, fContrast, fMinimum, fMaximum);
        xml.WriteFloat("Offset", fOffset);
        xml.WriteFloat("Contrast", fContrast);
        xml.WriteFloat("Min", fMinimum);
        xml.WriteFloat("Max", fMaximum);
        xml.ToParent();
    }

    const CNodeTreeModel* pModel = GetTreeModel();
    const int nCount = (pModel != nullptr && pModel->IsLodEnabled()) ? pModel->GetLodCount() : 1;
    const AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    const bool bBlend = pAssets != nullptr && pAssets->MaterialBlendsBranchIntersections(m_nBranchMaterial);
    if (!xml.AddChild("LODs"))
        return;
    xml.WriteAttributeInt("Count", nCount);
    for (int i = 0; i < nCount; ++i)
    {
        xml.AddChild("LOD");
        xml.WriteAttributeInt("Level", i);
        xml.AddChild("Part");
        xml.WriteAttributeInt("Index", 0);
        m_sBranchSkin.WriteXml(GetHostServices(), true, xml, "Branch", m_nBranchMaterial, true, false, bBlend);
        m_sCapSkin.WriteXml(GetHostServices(), true, xml, "Cap", m_nCapMaterial, false, false, false);
        xml.AddChild("Bones");
        xml.WriteAttributeInt("Count", static_cast<int>(m_vecBones.size()));
        for (const Bone& bone : m_vecBones)
            bone.WriteXml(xml);
        xml.ToParent(); // Bones
        xml.ToParent(); // Part
        xml.ToParent(); // LOD
    }
    xml.ToParent(); // LODs
}

void CSubDivNode::ReadXml(ZelMasterXMLInterface& xml)
{
    if (xml.ToChild("LODs"))
    {
        const bool bAny = xml.ToFirstChild();
        for (bool bChild = bAny; bChild; bChild = xml.ToNextSibling())
        {
            if (!xml.IsCurrentName("LOD") || xml.ReadAttributeInt("Level", 0) != 0)
                continue;
            if (!xml.ToFirstChild())
                continue;
            if (xml.IsCurrentName("Part"))
            {
                m_sBranchSkin.ReadXml(GetHostServices(), xml, "Branch", "", true);
                m_sCapSkin.ReadXml(GetHostServices(), xml, "Cap", "", true);
            }
            xml.ToParent(); // back to the LOD
        }
        if (bAny)
            xml.ToParent(); // LODs
        xml.ToParent();     // Extra
    }
    CNode::ReadXml(xml);
    // The loaded skins serve until the branch is computed again.
    MarkDirty();
}

// CZoneNode: the node's part of the model file. An active zone stores its
// mesh skins (level 0 directly, finer levels under "LODs") and its occlusion
// settings, so the Compiler finds the zone's geometry in the file.

#include "nodes/zone/ZoneNode.h"

#include "ZelMasterXMLInterface.h"
#include "HostServices.h"

#include <algorithm>

namespace
{
// Skins of a zone whose mesh carries the tree's wind are branch geometry.
const char* const kMeshPrefix = "ZoneMesh";
const char* const kWindPrefix = "Branch";
} // namespace

void CZoneNode::WriteXml(ZelMasterXMLInterface& xml)
{
    CNode::WriteXml(xml);
    HostServices& host = GetHostServices();
    if (!IsActiveInTree() || ((host.IsAutoSaving() || host.IsApplyingUndo())))
        return;

    if (IsMeshActive() && !m_vSkins.empty())
    {
        const char* pPrefix = RecordBool(kApplyWind) ? kWindPrefix : kMeshPrefix;
        const int nMaterial = GetZoneMaterialId();
        m_vSkins[0].WriteXml(GetHostServices(), true, xml, pPrefix, nMaterial, true, true, false);
        if (m_vSkins.size() >= 2 && xml.AddChild("LODs"))
        {
            xml.WriteAttributeInt("Count", static_cast<int>(m_vSkins.size()) - 1);
            for (size_t i = 1; i < m_vSkins.size(); ++i)
            {
                xml.AddChild("LOD");
                xml.WriteAttributeInt("Level", static_cast<int>(i));
                m_vSkins[i].WriteXml(GetHostServices(), true, xml, pPrefix, nMaterial, true, true, false);
                xml.ToParent(); // LOD
            }
            xml.ToParent(); // LODs
        }
    }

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
}

void CZoneNode::ReadXml(ZelMasterXMLInterface& xml)
{
    // The level count, never beyond the "LOD" elements that can fill it.
    size_t nLevels = 1;
    const bool bLods = xml.ToChild("LODs");
    if (bLods)
    {
        size_t nChildren = 0;
        const bool bAny = xml.ToFirstChild();
        for (bool bChild = bAny; bChild; bChild = xml.ToNextSibling())
        {
            if (xml.IsCurrentName("LOD"))
                ++nChildren;
        }
        if (bAny)
            xml.ToParent(); // LODs
        const int nCount = xml.ReadAttributeInt("Count", 0);
        nLevels = static_cast<size_t>(std::max(0, nCount)) > nChildren ? nChildren + 1
                                                                         : static_cast<size_t>(std::max(0, nCount)) + 1;
        xml.ToParent(); // Extra
    }
    m_vSkins.clear();
    m_vSkins.resize(nLevels);
    m_vSkins[0].ReadXml(GetHostServices(), xml, kMeshPrefix, kWindPrefix, true);

    if (bLods && xml.ToChild("LODs"))
    {
        const bool bAny = xml.ToFirstChild();
        for (bool bChild = bAny; bChild; bChild = xml.ToNextSibling())
        {
            if (!xml.IsCurrentName("LOD"))
                continue;
            const int nLevel = xml.ReadAttributeInt("Level", 0);
            if (nLevel > 0 && static_cast<size_t>(nLevel) < nLevels)
                m_vSkins[static_cast<size_t>(nLevel)].ReadXml(GetHostServices(), xml, kMeshPrefix, kWindPrefix, true);
        }
        if (bAny)
            xml.ToParent(); // LODs
        xml.ToParent();     // Extra
    }
    CNode::ReadXml(xml);
    MarkDirty();
}

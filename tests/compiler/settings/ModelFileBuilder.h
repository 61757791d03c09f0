#pragma once

// Model files for the loader's tests, written with the framework's XML
// interface in the Modeler's layout: the root "Verdaxion" with its version,
// the statistics and collision-object blocks, and one element per node with
// its head ("Type", generator and parent GUIDs, "Name", "GUID", "Hidden")
// and its "Extra" (the node's flags, then its embedded geometry). Skins are
// written as the Modeler's node skins write them: the material, the anchor,
// the vertex count, one base64 block of little-endian values per vertex
// attribute (positions include the anchor), then the index lists.

#include "ZelMasterXMLInterface.h"
#include "ZelVector3.h"

#include <cstdint>
#include <string>
#include <vector>

// One skin's data. The written counts may be set apart from the data to
// make a damaged file.
struct TestSkin
{
    int m_nMaterial = -1;
    ZelVector3 m_vAnchor;
    int m_nVertices = 0;
    std::vector<float> m_vPositions, m_vNormals, m_vBinormals, m_vTangents, m_vTexCoords, m_vLodPositions;
    std::vector<float> m_vOcclusion, m_vWindData, m_vDetailTexCoords, m_vBlendTexCoords, m_vBlendDetailTexCoords;
    std::vector<float> m_vWindExtra, m_vUnwrappedUvs;
    std::vector<int32_t> m_vBoneIds;
    std::vector<uint32_t> m_vIndices, m_vBlendedIndices;
    int m_nIndexCount = -1;        // written instead of the list's length when >= 0
    std::string m_strIndexText;    // written instead of the encoded list when not empty
};

// A strip of nVertices vertices (triangles i, i+1, i+2) with values that
// differ per vertex and per seed; blended skins also get blend coordinates
// and their last triangle in the blended list.
inline TestSkin MakeSkin(int nMaterial, int nVertices, const ZelVector3& vAnchor, float fSeed, bool bBlend = false,
                         bool bWindExtra = false)
{
    TestSkin skin;
    skin.m_nMaterial = nMaterial;
    skin.m_vAnchor = vAnchor;
    skin.m_nVertices = nVertices;
    for (int i = 0; i < nVertices; ++i)
    {
        const float f = static_cast<float>(i);
        const float afPosition[3] = {vAnchor.x + 0.5f * f + fSeed, vAnchor.y + 0.25f * static_cast<float>(i % 3),
                                     vAnchor.z + f + fSeed};
        for (int k = 0; k < 3; ++k)
        {
            skin.m_vPositions.push_back(afPosition[k]);
            skin.m_vLodPositions.push_back(afPosition[k] + (k == 2 ? -0.5f : 0.0f));
            skin.m_vNormals.push_back(k == 2 ? 1.0f : 0.0f);
            skin.m_vBinormals.push_back(k == 1 ? 1.0f : 0.0f);
            skin.m_vTangents.push_back(k == 0 ? 1.0f : 0.0f);
            if (bBlend)
                skin.m_vBlendTexCoords.push_back(0.1f * f + static_cast<float>(k));
            if (bWindExtra)
                skin.m_vWindExtra.push_back(fSeed + 0.01f * f + static_cast<float>(k));
        }
        for (int k = 0; k < 2; ++k)
        {
            skin.m_vTexCoords.push_back(0.125f * f + 0.5f * static_cast<float>(k));
            skin.m_vDetailTexCoords.push_back(0.25f * f + static_cast<float>(k));
            skin.m_vUnwrappedUvs.push_back(0.0625f * f + 0.5f * static_cast<float>(k));
            if (bBlend)
                skin.m_vBlendDetailTexCoords.push_back(0.2f * f + static_cast<float>(k));
        }
        for (int k = 0; k < 4; ++k)
        {
            skin.m_vOcclusion.push_back(k == 1 ? 0.1f * static_cast<float>(i % 10) : 0.75f);
            skin.m_vWindData.push_back(fSeed + static_cast<float>(k) + 0.001f * f);
        }
        skin.m_vBoneIds.push_back(i % 3);
    }
    for (int i = 0; i + 2 < nVertices; ++i)
    {
        std::vector<uint32_t>& list = bBlend && i + 3 == nVertices ? skin.m_vBlendedIndices : skin.m_vIndices;
        for (int k = 0; k < 3; ++k)
            list.push_back(static_cast<uint32_t>(i + k));
    }
    return skin;
}

template <typename T>
void WriteBlock(ZelMasterXMLInterface& xml, const char* pName, const std::vector<T>& values)
{
    if (!values.empty())
        xml.WriteBinary(pName, values.data(), static_cast<int>(values.size() * sizeof(T)));
}

// The skin element "<prefix>Skin" below the cursor; the cursor comes back.
inline void WriteSkin(ZelMasterXMLInterface& xml, const std::string& strPrefix, const TestSkin& skin)
{
    xml.AddChild((strPrefix + "Skin").c_str());
    xml.WriteInt("Material", skin.m_nMaterial);
    xml.WriteFloat("AnchorX", skin.m_vAnchor.x);
    xml.WriteFloat("AnchorY", skin.m_vAnchor.y);
    xml.WriteFloat("AnchorZ", skin.m_vAnchor.z);
    xml.WriteInt("m_uiNumVertices", skin.m_nVertices);
    WriteBlock(xml, "Positions", skin.m_vPositions);
    WriteBlock(xml, "Normals", skin.m_vNormals);
    WriteBlock(xml, "Binormals", skin.m_vBinormals);
    WriteBlock(xml, "Tangents", skin.m_vTangents);
    WriteBlock(xml, "BaseTexCoords", skin.m_vTexCoords);
    WriteBlock(xml, "LodPositions", skin.m_vLodPositions);
    WriteBlock(xml, "AmbientOcclusion", skin.m_vOcclusion);
    WriteBlock(xml, "WindData", skin.m_vWindData);
    WriteBlock(xml, "BoneIDs", skin.m_vBoneIds);
    WriteBlock(xml, "DetailTexCoords", skin.m_vDetailTexCoords);
    WriteBlock(xml, "BlendTexCoords", skin.m_vBlendTexCoords);
    WriteBlock(xml, "BlendDetailTexCoords", skin.m_vBlendDetailTexCoords);
    WriteBlock(xml, "WindExtra", skin.m_vWindExtra);
    WriteBlock(xml, "UnwrappedUVs", skin.m_vUnwrappedUvs);
    if (!skin.m_vIndices.empty() || skin.m_nIndexCount >= 0)
    {
        xml.WriteInt("m_uiNumIndices",
                     skin.m_nIndexCount >= 0 ? skin.m_nIndexCount : static_cast<int>(skin.m_vIndices.size()));
        if (!skin.m_strIndexText.empty())
            xml.WriteString("m_pIndices", skin.m_strIndexText);
        else
            WriteBlock(xml, "m_pIndices", skin.m_vIndices);
    }
    if (!skin.m_vBlendedIndices.empty())
    {
        xml.WriteInt("m_uiNumBlendedIndices", static_cast<int>(skin.m_vBlendedIndices.size()));
        WriteBlock(xml, "m_pBlendedIndices", skin.m_vBlendedIndices);
    }
    xml.ToParent();
}

// The flags a node writes first into its Extra.
struct TestNodeFlags
{
    bool m_bHasSkin = true;
    bool m_bValidPosition = true;
    bool m_bDeleted = false;
};

// A model document under construction; the cursor is kept on the root
// between the calls.
class ModelFileBuilder
{
public:
    ModelFileBuilder()
    {
        m_xml.New("Verdaxion");
        m_xml.WriteAttributeFloat("Version", 7.0f);
        m_xml.AddChild("Statistics");
        m_xml.WriteInt("TotalTriangles", 0);
        m_xml.ToParent();
    }

    ZelMasterXMLInterface& Xml() { return m_xml; }

    // Enters a new element below the root (created once), e.g. "Wind".
    void BeginBlock(const char* pName)
    {
        if (!m_xml.ToChild(pName))
            m_xml.AddChild(pName);
    }
    void EndBlock() { m_xml.ToTop(); }

    // A node element in "Nodes" (or a force in "Forces"); the cursor ends on
    // its Extra, after the node's flags. An empty type writes none.
    void BeginNode(const std::string& strType, bool bHidden = false, const TestNodeFlags& flags = TestNodeFlags(),
                   bool bForce = false)
    {
        BeginBlock(bForce ? "Forces" : "Nodes");
        m_xml.AddChild(bForce ? "Force" : "Node");
        if (!strType.empty())
            m_xml.WriteAttributeString("Type", strType);
        if (!bForce)
        {
            m_xml.WriteString("GeneratorGUID", "{00000000-0000-0000-0000-000000000001}");
            m_xml.WriteString("ParentGUID", "{00000000-0000-0000-0000-000000000002}");
        }
        m_xml.WriteString("Name", strType.empty() ? "Node" : strType);
        m_xml.WriteString("GUID", "{00000000-0000-0000-0000-0000000000" + std::to_string(10 + m_nNodes++) + "}");
        m_xml.WriteBool("Hidden", bHidden);
        m_xml.AddChild("Extra");
        if (!bForce)
        {
            m_xml.WriteBool("m_bHasSkin", flags.m_bHasSkin);
            m_xml.WriteBool("m_bValidPosition", flags.m_bValidPosition);
            m_xml.WriteBool("m_bDeleted", flags.m_bDeleted);
            m_xml.WriteBool("m_bEdited", false);
            m_xml.WriteBool("m_bCulled", false);
        }
    }
    void EndNode() { m_xml.ToTop(); }

    // Below the cursor (a node's Extra): "LODs" and one "LOD" with that
    // level, entered; LeaveLod returns to the Extra.
    void BeginLod(int nLevel)
    {
        if (!m_xml.ToChild("LODs"))
            m_xml.AddChild("LODs");
        m_xml.AddChild("LOD");
        m_xml.WriteAttributeInt("Level", nLevel);
    }
    void EndLod()
    {
        m_xml.ToParent();
        m_xml.ToParent();
    }

    bool Save(const std::string& strPath, bool bCompress) { return m_xml.SaveFile(strPath.c_str(), bCompress); }

private:
    ZelMasterXMLInterface m_xml;
    int m_nNodes = 0;
};

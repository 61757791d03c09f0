#pragma once

// Model files and textures for the compile tests: a tree of strips, one
// per material, written in the Modeler's layout with embedded geometry.

#include "../../settings/ModelFileBuilder.h"

#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

// One material of a test model.
struct TestCompileMaterial
{
    int m_nId = 1;
    std::string m_strDiffuse; // absolute; empty: no texture
    bool m_bAtlas = false;
    bool m_bCopy = false;
};

// An uncompressed 32-bit Targa of one colour; with bAlpha half transparent.
inline std::string WriteTestTga(const std::string& strPath, int nWidth, int nHeight, bool bAlpha)
{
    const auto byte = [](int nValue) { return static_cast<char>(nValue); };
    std::string bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, byte(nWidth), 0, byte(nHeight), 0, 32, 8};
    for (int i = 0; i < nWidth * nHeight; ++i)
        bytes += {byte(40), byte(200), byte(60), byte(bAlpha ? 128 : 255)};
    std::ofstream(strPath, std::ios::binary) << bytes;
    return strPath;
}

// The tree node, one colour set, the materials and one mesh node with a
// branch skin per material. With bLod the LODs are on and billboards begin
// at 40. fnChangeSkin, when given, changes each skin before it is written.
inline bool WriteTestCompileModel(const std::string& strPath, const std::vector<TestCompileMaterial>& vMaterials,
                                  bool bLod, const std::function<void(TestSkin&)>& fnChangeSkin = nullptr)
{
    ModelFileBuilder model;
    ZelMasterXMLInterface& xml = model.Xml();
    model.BeginBlock("Assets");
    xml.AddChild("ColorSet");
    xml.WriteAttributeInt("ID", 1);
    xml.WriteInt("Diffuse", static_cast<int>(0xffccccccu));
    xml.ToParent();
    for (const TestCompileMaterial& material : vMaterials)
    {
        xml.AddChild("Material");
        xml.WriteAttributeInt("ID", material.m_nId);
        xml.WriteAttributeString("Name", "Material " + std::to_string(material.m_nId));
        xml.WriteInt("ColorID", 1);
        xml.AddChild("Textures");
        xml.WriteAttributeBool("Atlas", material.m_bAtlas);
        xml.WriteAttributeBool("Copy", material.m_bCopy);
        if (!material.m_strDiffuse.empty())
        {
            xml.WriteString("Diffuse", "*" + material.m_strDiffuse);
            xml.ToChild("Diffuse");
            xml.WriteAttributeBool("Enabled", true);
            xml.ToParent();
        }
        xml.ToParent();
        xml.ToParent();
    }
    model.EndBlock();

    model.BeginNode("Tree");
    xml.WriteFloat("m_fRadius", 0.0f);
    xml.WriteBool("LOD_enabled", bLod);
    xml.WriteFloat("LOD_near", 10.0f);
    xml.WriteFloat("LOD_far", 30.0f);
    xml.WriteFloat("LOD_BB_start", 40.0f);
    xml.WriteBool("GeometryEmbedded", true);
    model.EndNode();
    float fSeed = 0.0f;
    for (const TestCompileMaterial& material : vMaterials)
    {
        model.BeginNode("Mesh");
        TestSkin skin = MakeSkin(material.m_nId, 6, ZelVector3(fSeed, 0.0f, 0.0f), fSeed);
        if (fnChangeSkin)
            fnChangeSkin(skin);
        WriteSkin(xml, "Branch", skin);
        model.EndNode();
        fSeed += 1.0f;
    }
    return model.Save(strPath, false);
}

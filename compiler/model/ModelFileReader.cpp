// ModelFileReader: the file, its root and the report, and the material,
// colour-set and collision-object readers.
#include "model/ModelFileReader.h"

#include "Formats/ModelFileBlocks.h"
#include "ZelMasterXMLInterface.h"
#include "ZelStoredPath.h"
#include "ZelSysApp.h"
#include "host/CCompilerHost.h"
#include "tree/WindComparison.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace
{
// Colours in the model file are 32-bit integers written in decimal.
uint32_t ReadColor(const ZelMasterXMLInterface& xml, const char* pName, uint32_t uiDefault)
{
    // The default survives the trip through int and back: 0xff000000 passes as -16777216 and
    // returns as 0xff000000.
    return static_cast<uint32_t>(xml.ReadInt(pName, static_cast<int>(uiDefault)));
}

// Red, green and blue of a packed colour are all zero.
bool IsBlack(uint32_t uiColor)
{
    return (uiColor & 0x00ffffffu) == 0;
}

// Reads the colour set under the cursor. Each field is passed as its own default, so an absent
// element keeps what SCompilerColorSet starts with. The fixed values set afterwards let
// ReadMaterials find equal sets with a plain comparison.
SCompilerColorSet ReadColorSet(const ZelMasterXMLInterface& xml)
{
    SCompilerColorSet set;
    set.m_uiAmbient = ReadColor(xml, "Ambient", set.m_uiAmbient);
    set.m_uiDiffuse = ReadColor(xml, "Diffuse", set.m_uiDiffuse);
    set.m_uiSpecular = ReadColor(xml, "Specular", set.m_uiSpecular);
    set.m_uiTransmission = ReadColor(xml, "Transmission", set.m_uiTransmission);
    set.m_fShininess = xml.ReadFloat("Shininess", set.m_fShininess);
    set.m_fLightScalar = xml.ReadFloat("LightScalar", set.m_fLightScalar);
    set.m_fContrast = xml.ReadFloat("Contrast", set.m_fContrast);
    set.m_fTransmissionViewDependence = xml.ReadFloat("TransmissionViewDependence", set.m_fTransmissionViewDependence);
    set.m_fTransmissionShadowLightness =
        xml.ReadFloat("TransmissionShadowLightness", set.m_fTransmissionShadowLightness);
    set.m_fDiffuseAlphaScalar = xml.ReadFloat("DiffuseAlphaScalar", set.m_fDiffuseAlphaScalar);
    set.m_nCulling = xml.ReadInt("Culling", set.m_nCulling);
    set.m_bUseSpecular = xml.ReadBool("UseSpecular", set.m_bUseSpecular);
    set.m_bUseTransmission = xml.ReadBool("UseTransmission", set.m_bUseTransmission);

    // Switched-off lighting terms take fixed values, so sets that differ only
    // in unused values are one set.
    const SCompilerColorSet defaults;
    // Must come before the next test, which resets the unused values: a set with specular on,
    // colour 0xff000000 and shininess 30 then gets the same specular values as one with specular
    // off.
    if (IsBlack(set.m_uiSpecular))
        set.m_bUseSpecular = false;
    if (!set.m_bUseSpecular)
    {
        set.m_uiSpecular = 0xff000000u;
        set.m_fShininess = defaults.m_fShininess;
    }
    if (!set.m_bUseTransmission)
    {
        set.m_uiTransmission = 0xff545454u;
        set.m_fTransmissionViewDependence = defaults.m_fTransmissionViewDependence;
        set.m_fTransmissionShadowLightness = defaults.m_fTransmissionShadowLightness;
    }
    return set;
}

// The Textures element of a material (the cursor on it, and there again afterwards).
void ReadTextures(ZelMasterXMLInterface& xml, SCompilerMaterial& material, const std::string& strModelFolder)
{
    bool bCopy = xml.ReadAttributeBool("Copy", false);
    bool bAtlas = xml.ReadAttributeBool("Atlas", false);
    // At most one of the two flags survives. ForceCopy beats ForceAtlas, and both beat the plain
    // attributes; with Copy and Atlas both set and no force, copying wins.
    if (xml.ReadAttributeBool("ForceCopy", false))
    {
        bCopy = true;
        bAtlas = false;
    }
    else if (xml.ReadAttributeBool("ForceAtlas", false))
    {
        bAtlas = true;
        bCopy = false;
    }
    else if (bCopy)
    {
        bAtlas = false;
    }
    material.SetFlag(SCompilerMaterial::kFlagCopy, bCopy);
    material.SetFlag(SCompilerMaterial::kFlagAtlas, bAtlas);

    for (int nLayer = 0; nLayer < SCompilerMaterial::LAYER_COUNT; ++nLayer)
    {
        const char* pLayer = SCompilerMaterial::LayerName(nLayer);
        std::string strFile = xml.ReadString(pLayer, std::string());
        // The file name is read from the parent, while Enabled is an attribute of the layer's
        // element, so the cursor has to step into it. ToParent runs only after a successful step
        // down; otherwise the next layer would be looked up one level too high.
        if (!strFile.empty() && xml.ToChild(pLayer))
        {
            if (!xml.ReadAttributeBool("Enabled", true))
                strFile.clear();
            xml.ToParent();
        }
        material.m_astrLayerFiles[nLayer] = ResolveStoredPath(strFile, strModelFolder);
    }
    // A detail normal map means nothing without the detail map.
    if (material.m_astrLayerFiles[SCompilerMaterial::LAYER_DETAIL].empty())
        material.m_astrLayerFiles[SCompilerMaterial::LAYER_DETAIL_NORMAL].clear();
}

// Why a file the XML reader refused did not load: the system's reason when
// it cannot be opened, else its content.
std::string LoadFailureReason(const char* pFile)
{
    // Probes the path again step by step to find the reason. errno is read straight after the
    // failing call, before anything else can overwrite it.
    struct stat info;
    if (stat(pFile, &info) != 0)
        return std::strerror(errno);
    // Opening a directory for reading can succeed, so without this test it would be reported as
    // damaged content.
    if (S_ISDIR(info.st_mode))
        return std::strerror(EISDIR);
    std::FILE* pStream = std::fopen(pFile, "rb");
    if (pStream == nullptr)
        return std::strerror(errno);
    std::fclose(pStream);
    return "it is not an XML document, or its compressed data is damaged";
}
} // namespace

// Notes the first bad number of the file and ignores later ones; a non-empty element name marks
// that one was found. Reading goes on regardless, and Read refuses the tree at the end. The
// magnitude is limited only for coordinates, other values just have to be finite.
void ModelFileReader::CheckNumber(const ZelMasterXMLInterface& xml, const char* pElement, float fValue,
                                  bool bCoordinate, const char* pText)
{
    if (!m_load.m_strBadNumberElement.empty())
        return;
    if (std::isfinite(fValue) && (!bCoordinate || std::fabs(fValue) <= kMaxCoordinate))
        return;
    // The cursor's element gives the first part, as in "Sphere/Radius", or "Position/@X" when
    // ReadPosition stands on the child.
    m_load.m_strBadNumberElement = xml.GetCurrentName() + "/" + pElement;
    if (pText != nullptr && *pText != '\0')
    {
        m_load.m_strBadNumberValue = pText;
    }
    else
    {
        char acValue[32];
        std::snprintf(acValue, sizeof(acValue), "%g", static_cast<double>(fValue));
        m_load.m_strBadNumberValue = acValue;
    }
}

// Array form of CheckNumber. It stops at the first bad value, since only one is kept, and passes
// no file text, so the message shows the value printed with %g.
void ModelFileReader::CheckNumbers(const ZelMasterXMLInterface& xml, const char* pElement, const float* pValues,
                                   size_t nCount, bool bCoordinate)
{
    if (!m_load.m_strBadNumberElement.empty())
        return;
    // With an infinite limit the comparison below lets infinity through, as inf <= inf holds; the
    // isfinite test beside it catches that case.
    const float fLimit = bCoordinate ? kMaxCoordinate : INFINITY;
    for (size_t i = 0; i < nCount; ++i)
    {
        // Not (|v| <= limit) also holds for NaN.
        if (!(std::fabs(pValues[i]) <= fLimit) || !std::isfinite(pValues[i]))
        {
            CheckNumber(xml, pElement, pValues[i], bCoordinate);
            return;
        }
    }
}

// Leaves the vector untouched when the element is absent, which ReadCollisionObjects relies on; in
// an element that is present, a missing attribute reads as 0. Bad values are stored as well as
// noted.
void ModelFileReader::ReadPosition(ZelMasterXMLInterface& xml, const char* pName, ZelVector3& vPosition)
{
    if (!xml.ToChild(pName))
        return;
    float* const apValues[3] = {&vPosition.x, &vPosition.y, &vPosition.z};
    const char* const apNames[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i)
    {
        *apValues[i] = xml.ReadAttributeFloat(apNames[i], 0.0f);
        if (!std::isfinite(*apValues[i]) || std::fabs(*apValues[i]) > kMaxCoordinate)
            CheckNumber(xml, (std::string("@") + apNames[i]).c_str(), *apValues[i], true,
                        xml.ReadAttributeString(apNames[i], std::string()).c_str());
    }
    xml.ToParent();
}

// Returns the value even when it is bad; the note left by CheckNumber makes Read fail later, so
// callers need no test of their own.
float ModelFileReader::ReadCheckedFloat(const ZelMasterXMLInterface& xml, const char* pName, float fDefault,
                                        bool bCoordinate)
{
    const float fValue = xml.ReadFloat(pName, fDefault);
    if (!std::isfinite(fValue) || (bCoordinate && std::fabs(fValue) > kMaxCoordinate))
        CheckNumber(xml, pName, fValue, bCoordinate, xml.ReadString(pName, std::string()).c_str());
    return fValue;
}

ModelFileReader::ModelFileReader(SCompilerTreeRecord& record, const std::string& strFileName)
    : m_record(record)
{
    m_load.m_strFileName = strFileName;
}

// Loads the file into the record and reports problems. The model folder is set before the
// materials, whose texture paths are resolved against it. Nodes and forces are read before the
// leaf groups are merged and the effect LODs sized, as both steps need the complete list of LODs.
// Every false return has printed an error; a warning alone does not cause one.
bool ModelFileReader::Read()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    const char* pFile = m_load.m_strFileName.c_str();
    ZelMasterXMLInterface xml;
    if (!xml.LoadFile(pFile))
    {
        ZelPrintf(pApp, "<error>Could not load tree file [%s]: %s\n", pFile, LoadFailureReason(pFile).c_str());
        return false;
    }
    if (xml.GetCurrentName() != ModelFileBlock::kRoot)
    {
        ZelPrintf(pApp,
                  "<error>The file [%s] is not a valid Verdaxion Procedural Model (vpm) file: its root element is "
                  "[%s]\n",
                  pFile, xml.GetCurrentName().c_str());
        return false;
    }
    m_load.m_strModelFolder = FolderFromPath(m_load.m_strFileName);
    CCompilerHost::Current().SetModelFolder(m_load.m_strModelFolder);

    ReadWind(xml);
    ReadMaterials(xml);
    ReadCollisionObjects(xml);
    bool bGeometry = false;
    const std::pair<const char*, const char*> groups[] = {{ModelFileBlock::kNodes, ModelFileBlock::kNode},
                                                          {ModelFileBlock::kForces, ModelFileBlock::kForce}};
    for (const auto& group : groups)
    {
        if (!xml.ToChild(group.first))
            continue;
        if (xml.ToFirstChild())
        {
            do
            {
                // ReadNode runs for every matching item, even once geometry has been found. Its
                // second argument tells a force from a node by the first letter of the element
                // name, so the two names must keep different initials.
                if (xml.IsCurrentName(group.second) && ReadNode(xml, group.second[0] == 'F'))
                    bGeometry = true;
            } while (xml.ToNextSibling());
            xml.ToParent();
        }
        xml.ToParent();
    }

    // Judged after the whole file has been read and before the other reports. The lists filled so
    // far are emptied so that the caller is not left with a refused tree's data.
    if (!m_load.m_strBadNumberElement.empty())
    {
        // The kept text is parsed again to choose the reason: "2e+09" is finite and so too large a
        // coordinate, while "nan", or "1e+50", which overflows a float, is not finite.
        const bool bFinite = std::isfinite(std::strtof(m_load.m_strBadNumberValue.c_str(), nullptr));
        ZelPrintf(pApp, "<error>The file [%s] holds the number [%s] in the element [%s]: %s; the tree is not compiled.\n",
                  pFile, m_load.m_strBadNumberValue.c_str(), m_load.m_strBadNumberElement.c_str(),
                  bFinite ? "a coordinate beyond the largest a model may hold (1e+09)" : "not a finite number");
        m_record.m_vLods.clear();
        m_record.m_vColorSets.clear();
        m_record.m_vMaterials.clear();
        m_record.m_mapMaterialIndexById.clear();
        m_record.m_vCollisionObjects.clear();
        return false;
    }

    if (m_load.m_nRefusedLodLevel >= 0)
        ZelPrintf(pApp,
                  "<warning>Tree [%s] has geometry for LOD %d; a tree can have %d LODs, so that geometry was left "
                  "out.\n",
                  pFile, static_cast<int>(m_load.m_nRefusedLodLevel), static_cast<int>(kMaxLodCount));
    if (m_load.m_nDamagedSkins > 0 && bGeometry)
        ZelPrintf(pApp,
                  "<warning>Tree [%s] has %d damaged skin(s) whose counts or indices do not match their data; they "
                  "were left out.\n",
                  pFile, static_cast<int>(m_load.m_nDamagedSkins));

    // The first cause that applies is printed: damaged skins, then a file saved with its geometry
    // embedded but none to show, then the advice to embed it.
    if (!bGeometry)
    {
        if (m_load.m_nDamagedSkins > 0)
            ZelPrintf(pApp,
                      "<error>The file [%s] holds no usable geometry: its %d skin(s) are damaged (their counts or "
                      "indices do not match their data).\n",
                      pFile, static_cast<int>(m_load.m_nDamagedSkins));
        else if (m_load.m_nGeometryEmbedded == 1)
            // Saved with its geometry: the tree itself has none to show.
            ZelPrintf(pApp,
                      "<error>The file [%s] does not contain any geometry: none of its generators makes geometry "
                      "that is shown. In the Modeler, add geometry to the tree (the Add Geometry menu) or show its "
                      "hidden generators, then save again.\n",
                      pFile);
        else
            ZelPrintf(pApp,
                      "<error>The file [%s] does not contain any geometry. Make sure the \"File:Embed geometry\" "
                      "property is enabled on the Tree generator in the Modeler before saving.\n",
                      pFile);
        m_record.m_vLods.clear();
        m_record.m_vColorSets.clear();
        m_record.m_vMaterials.clear();
        m_record.m_mapMaterialIndexById.clear();
        return false;
    }

    if (m_record.m_bMissingMaterial)
        ZelPrintf(pApp, "<warning>Tree [%s] has geometry with no material assigned.\n", pFile);

    // Alike leaf wind groups share one group's geometry.
    if (WindParamsPairsEqual(m_record.m_sWind))
    {
        const std::pair<int, int> merges[] = {{SCompilerLod::LEAF_GROUP2, SCompilerLod::LEAF},
                                              {SCompilerLod::FACING_LEAF_GROUP2, SCompilerLod::FACING_LEAF}};
        for (SCompilerLod& lod : m_record.m_vLods)
        {
            for (const auto& merge : merges)
            {
                CompilerGeometryMap& source = lod.m_amapGeometry[merge.first];
                CompilerGeometryMap& target = lod.m_amapGeometry[merge.second];
                for (auto& entry : source)
                {
                    SCompilerGeometry& block = target[entry.first];
                    // Taken before the vertices are appended, because the source's indices count
                    // from its own first vertex: with 4 vertices already in the block, 0, 1, 2
                    // become 4, 5, 6. A block just created has base 0.
                    const uint32_t uiBase = static_cast<uint32_t>(block.m_vVertices.size());
                    block.m_vVertices.insert(block.m_vVertices.end(), entry.second.m_vVertices.begin(),
                                             entry.second.m_vVertices.end());
                    for (uint32_t uiIndex : entry.second.m_vIndices)
                        block.m_vIndices.push_back(uiIndex + uiBase);
                }
                source.clear();
            }
        }
    }

    for (SCompilerLod& lod : m_record.m_vLods)
    {
        // Mesh vertices get their own position as LOD position, replacing whatever was there; the
        // other geometry kinds keep theirs.
        for (auto& entry : lod.m_amapGeometry[SCompilerLod::MESH])
        {
            for (SCompilerVertex& vertex : entry.second.m_vVertices)
                vertex.m_vLodPosition = vertex.m_vPosition;
        }
    }

    // One effect entry per LOD for each material, possible only now that the number of LODs is
    // final.
    for (SCompilerMaterial& material : m_record.m_vMaterials)
        material.m_vEffectLods.resize(m_record.m_vLods.size(), SEffectLod::Default());
    return true;
}

// --- assets and collision objects ------------------------------------------------------------------

void ModelFileReader::ReadMaterials(ZelMasterXMLInterface& xml)
{
    if (!xml.ToChild(ModelFileBlock::kAssets))
        return;
    // Colour-set ID -> index into the record's colour sets; only sets read so
    // far are known to a material.
    std::map<int32_t, int32_t> colorSetIndexById;
    if (xml.ToFirstChild())
    {
        do
        {
            if (xml.IsCurrentName("ColorSet"))
            {
                // Sets without an ID share -1, which is also what a material without a ColorID
                // looks up.
                const int32_t nId = xml.ReadAttributeInt("ID", -1);
                const SCompilerColorSet set = ReadColorSet(xml);
                std::vector<SCompilerColorSet>& sets = m_record.m_vColorSets;
                size_t nIndex = 0;
                // Equal sets are stored once: if IDs 3 and 7 hold the same values, both map to one
                // index. A repeated ID leads to the set read last.
                while (nIndex < sets.size() && sets[nIndex] != set)
                    ++nIndex;
                if (nIndex == sets.size())
                    sets.push_back(set);
                colorSetIndexById[nId] = static_cast<int32_t>(nIndex);
            }
            else if (xml.IsCurrentName("Material"))
            {
                SCompilerMaterial material;
                material.m_nId = xml.ReadAttributeInt("ID", -1);
                material.m_strName = xml.ReadAttributeString("Name", "<Unknown>");
                material.m_strUserData = xml.ReadString("UserData", std::string());
                material.SetFlag(SCompilerMaterial::kFlagInvertGreenChannel, xml.ReadBool("InvertGreenChannel", false));
                material.SetFlag(SCompilerMaterial::kFlagBlendBranchIntersections,
                                 xml.ReadBool("BlendBranchIntersections", false));
                material.m_fBlendWeight = xml.ReadFloat("BlendWeight", 2.0f);
                material.m_fBlendContrast = xml.ReadFloat("BlendContrast", 0.0f);
                const auto set = colorSetIndexById.find(xml.ReadInt("ColorID", -1));
                // An unknown colour set falls back to index 0, so a set has to stand before the
                // materials that use it.
                material.m_nColorSetIndex = set != colorSetIndexById.end() ? set->second : 0;
                if (xml.ToChild("Textures"))
                {
                    ReadTextures(xml, material, m_load.m_strModelFolder);
                    xml.ToParent();
                }
                // The size before push_back is the index the material is about to get, so these
                // two lines must keep their order. With a repeated ID both materials stay in the
                // list and the map leads to the later one.
                m_record.m_mapMaterialIndexById[material.m_nId] = static_cast<int32_t>(m_record.m_vMaterials.size());
                m_record.m_vMaterials.push_back(std::move(material));
            }
        } while (xml.ToNextSibling());
        xml.ToParent();
    }
    xml.ToParent();
}

// Appends one object per Capsule or Sphere element and skips other elements. The radius is held to
// the coordinate limit as well; a bad one is still stored, and Read refuses the file at the end.
void ModelFileReader::ReadCollisionObjects(ZelMasterXMLInterface& xml)
{
    if (!xml.ToChild(ModelFileBlock::kCoreCollisionObjects))
        return;
    if (xml.ToFirstChild())
    {
        do
        {
            const bool bCapsule = xml.IsCurrentName("Capsule");
            // In a do-while loop, continue jumps to the condition, so the cursor still moves to
            // the next sibling.
            if (!bCapsule && !xml.IsCurrentName("Sphere"))
                continue;
            SCompilerCollisionObject object;
            object.m_bCapsule = bCapsule;
            object.m_fRadius = ReadCheckedFloat(xml, "Radius", 0.0f, true);
            object.m_strUserData = xml.ReadString("UserData", std::string());
            ReadPosition(xml, "Position", object.m_vPosition);
            // Default for the second point: an object without Position2 has both points equal. A
            // Position2 element lacking X, Y or Z gets 0 there, not the first point's value.
            object.m_vPosition2 = object.m_vPosition;
            ReadPosition(xml, "Position2", object.m_vPosition2);
            m_record.m_vCollisionObjects.push_back(std::move(object));
        } while (xml.ToNextSibling());
        xml.ToParent();
    }
    xml.ToParent();
}

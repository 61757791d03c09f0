// ModelFileReader: the node readers of a model load. A node's embedded
// geometry lies in its Extra element: the Tree node's LOD settings, leaf
// cards, a mesh-like node's skin, or LODs of geometry parts.
#include "model/ModelFileReader.h"

#include "ZelMasterXMLInterface.h"

#include <cstring>
#include <string>

namespace
{
// The type that sends a node to ReadTreeNode. Nodes of another type are told apart by what their
// Extra element holds.
const char* const kTreeType = "Tree";
// The skins a mesh-like node holds directly in Extra (or in each LOD), in
// the order they are looked for.
const char* const kMeshSkins[] = {"MeshForceSkin", "ZoneMeshSkin", "BranchSkin"};

// A hit moves the cursor, so it is undone with ToParent. Callers can test for a child and go on
// reading from the same element.
bool HasElement(ZelMasterXMLInterface& xml, const char* pName)
{
    if (!xml.ToChild(pName))
        return false;
    xml.ToParent();
    return true;
}

// The first mesh skin the cursor holds; null for none.
const char* FirstMeshSkin(ZelMasterXMLInterface& xml)
{
    for (const char* pName : kMeshSkins)
    {
        if (HasElement(xml, pName))
            return pName;
    }
    return nullptr;
}

// Whether a node other than the Tree node is read (the cursor on its Extra):
// not culled, and for a Node (not a Force) skinned, validly placed and not
// deleted.
bool IsNodeRead(ZelMasterXMLInterface& xml, bool bForce)
{
    if (xml.ToChild("Collision"))
    {
        // The cursor goes back to Extra before the value is tested, so both outcomes leave it
        // where ReadNode expects it.
        const bool bCulled = xml.ReadBool("Culled", false);
        xml.ToParent();
        if (bCulled)
            return false;
    }
    if (bForce)
        return true;
    // The defaults decide for a missing element: without m_bHasSkin the node is left out, while a
    // missing m_bValidPosition or m_bDeleted does not exclude it.
    return xml.ReadBool("m_bHasSkin", false) && xml.ReadBool("m_bValidPosition", true) &&
           !xml.ReadBool("m_bDeleted", false);
}
} // namespace

bool ModelFileReader::ReadNode(ZelMasterXMLInterface& xml, bool bForce)
{
    // Hidden and Type belong to the node itself, so they are read before the cursor goes down to
    // Extra.
    if (xml.ReadBool("Hidden", false))
        return false;
    const std::string strType = xml.ReadAttributeString("Type", std::string());
    if (!bForce && strType.empty())
        return false;
    if (!xml.ToChild("Extra"))
        return false;

    bool bGeometry = false;
    if (strType == kTreeType)
    {
        // Taken before IsNodeRead, so the skin and culling tests do not apply to the Tree node. It
        // holds settings, and the result stays false.
        ReadTreeNode(xml);
    }
    else if (IsNodeRead(xml, bForce))
    {
        // These values lie in the record and would carry over from the node read before. The reset
        // leaves occlusion from 0 to 1 unchanged, and it must come before the skin readers, which
        // remap while they fill vertices.
        m_record.m_fAoOffset = 0.0f;
        m_record.m_fAoContrast = 1.0f;
        m_record.m_fAoMin = 0.0f;
        m_record.m_fAoMax = 1.0f;
        if (xml.ToChild("AmbientOcclusion"))
        {
            m_record.m_fAoOffset = xml.ReadFloat("Offset", 0.0f);
            m_record.m_fAoContrast = xml.ReadFloat("Contrast", 1.0f);
            m_record.m_fAoMin = xml.ReadFloat("Min", 0.0f);
            m_record.m_fAoMax = xml.ReadFloat("Max", 1.0f);
            xml.ToParent();
        }

        // The order decides when Extra holds more than one kind: leaf cards win over a mesh skin,
        // and LODs of geometry parts are what remains.
        if (HasElement(xml, "LeafCardSharedData"))
            bGeometry = ReadLeafCards(xml);
        else if (const char* pSkin = FirstMeshSkin(xml))
            bGeometry = ReadMeshNode(xml, pSkin);
        else
            bGeometry = ReadSpineOrLeafNode(xml);
    }
    xml.ToParent();
    return bGeometry;
}

void ModelFileReader::ReadTreeNode(ZelMasterXMLInterface& xml)
{
    m_record.m_bLodEnabled = xml.ReadBool("LOD_enabled", true);
    m_record.m_fLodNear = xml.ReadFloat("LOD_near", -1.0f);
    m_record.m_fLodFar = xml.ReadFloat("LOD_far", -1.0f);
    // Both billboard distances fall back on LOD_far, so it must be read first. With LOD_far at 80
    // and neither element present, start and end are both 80.
    m_record.m_fBillboardStart = xml.ReadFloat("LOD_BB_start", m_record.m_fLodFar);
    m_record.m_fBillboardEnd = xml.ReadFloat("LOD_BB_end", m_record.m_fLodFar);
    for (int i = 0; i < SCompilerTreeRecord::kUserDataCount; ++i)
    {
        // The file counts these from 1: entry 0 comes from UserData1.
        const std::string strName = "UserData" + std::to_string(i + 1);
        m_record.m_astrUserData[i] = xml.ReadString(strName.c_str(), std::string());
    }
    // Tested first so that a file without the element leaves the load state as it was, distinct
    // from a stored false (0) or true (1).
    if (HasElement(xml, "GeometryEmbedded"))
        m_load.m_nGeometryEmbedded = xml.ReadBool("GeometryEmbedded", true) ? 1 : 0;
}

bool ModelFileReader::ReadMeshNode(ZelMasterXMLInterface& xml, const char* pSkinName)
{
    const int nMap = std::strcmp(pSkinName, "BranchSkin") == 0 ? SCompilerLod::CAP : SCompilerLod::MESH;
    // The skin directly in Extra belongs to LOD 0, and ReadSkin indexes m_vLods without growing
    // it.
    if (m_record.m_vLods.empty())
        m_record.m_vLods.resize(1);
    bool bRead = ReadChildSkin(xml, pSkinName, 0, nMap, nullptr, false, false);

    // The mere presence of LODs, even empty, rules out the copying in the else branch below.
    if (xml.ToChild("LODs"))
    {
        if (xml.ToFirstChild())
        {
            do
            {
                // In a do loop, continue still evaluates the condition, so the cursor moves on to
                // the next sibling.
                if (!xml.IsCurrentName("LOD"))
                    continue;
                const int32_t nLevel = xml.ReadAttributeInt("Level", -1);
                if (!AcceptLodLevel(nLevel))
                    continue;
                // The skin is looked up anew in each LOD and may have another name than the one in
                // Extra, but it goes to the map chosen from the Extra skin.
                if (const char* pLodSkin = FirstMeshSkin(xml))
                    bRead |= ReadChildSkin(xml, pLodSkin, static_cast<size_t>(nLevel), nMap, nullptr, false, false);
            } while (xml.ToNextSibling());
            xml.ToParent();
        }
        xml.ToParent();
    }
    else if (nMap == SCompilerLod::MESH)
    {
        // One skin for every LOD the tree has so far; LODs that later nodes
        // add do not get it.
        const size_t nLods = m_record.m_vLods.size();
        for (size_t nLod = 1; nLod < nLods; ++nLod)
            bRead |= ReadChildSkin(xml, pSkinName, nLod, SCompilerLod::MESH, nullptr, false, false);
    }
    return bRead;
}

bool ModelFileReader::ReadSpineOrLeafNode(ZelMasterXMLInterface& xml)
{
    const bool bGroup2 = xml.ReadInt("WindGroup", 1) == 2;
    const bool bFacing = xml.ReadBool("Facing", false);
    int nLeafMap = bGroup2 ? SCompilerLod::LEAF_GROUP2 : SCompilerLod::LEAF;
    if (bFacing)
        nLeafMap = bGroup2 ? SCompilerLod::FACING_LEAF_GROUP2 : SCompilerLod::FACING_LEAF;

    if (!xml.ToChild("LODs"))
        return false;
    bool bRead = false;
    if (xml.ToFirstChild())
    {
        do
        {
            if (!xml.IsCurrentName("LOD"))
                continue;
            const int32_t nLevel = xml.ReadAttributeInt("Level", -1);
            // A missing Level reads as -1 and is refused. The level is tested before the cursor
            // moves, so a refused LOD needs no ToParent.
            if (!AcceptLodLevel(nLevel) || !xml.ToFirstChild())
                continue;
            const size_t nLod = static_cast<size_t>(nLevel);
            do
            {
                // A LeafMeshSkin directly below the LOD is itself the skin; another child is taken
                // as a part that holds skins of its own.
                if (xml.IsCurrentName("LeafMeshSkin"))
                    bRead |= ReadSkin(xml, nLod, nLeafMap, nullptr, bFacing, false);
                else
                    bRead |= ReadGeometryPart(xml, nLod, nLeafMap, bFacing);
            } while (xml.ToNextSibling());
            xml.ToParent();
        } while (xml.ToNextSibling());
        xml.ToParent();
    }
    xml.ToParent();
    return bRead;
}

bool ModelFileReader::ReadGeometryPart(ZelMasterXMLInterface& xml, size_t nLod, int nLeafMap, bool bFacing)
{
    // The bones of the part take the material of its branch skin.
    int32_t nBranchMaterial = 0;
    bool bRead = ReadChildSkin(xml, "BranchSkin", nLod, SCompilerLod::BRANCH, &nBranchMaterial, false, false);
    // The same skin is read a second time with its blended indices, into a separate map. Without
    // such indices ReadSkin finds a count of 0 and adds nothing.
    bRead |= ReadChildSkin(xml, "BranchSkin", nLod, SCompilerLod::BRANCH_BLENDED, &nBranchMaterial, false, true);
    bRead |= ReadChildSkin(xml, "FrondSkin", nLod, SCompilerLod::FROND, nullptr, false, false);
    bRead |= ReadChildSkin(xml, "FrondMeshSkin", nLod, SCompilerLod::FROND, nullptr, false, false);
    bRead |= ReadChildSkin(xml, "CapSkin", nLod, SCompilerLod::CAP, nullptr, false, false);
    const char* pLeafSkin = HasElement(xml, "LeafMeshSkin") ? "LeafMeshSkin" : "LeafFrondSkin";
    bRead |= ReadChildSkin(xml, pLeafSkin, nLod, nLeafMap, nullptr, bFacing, false);
    if (xml.ToChild("Bones"))
    {
        ReadBones(xml, nLod, nBranchMaterial);
        xml.ToParent();
    }
    return bRead;
}

bool ModelFileReader::AcceptLodLevel(int32_t nLevel)
{
    if (nLevel < 0)
        return false;
    if (nLevel >= kMaxLodCount)
    {
        // Keeps the first refused level for the report; later ones do not replace it.
        if (m_load.m_nRefusedLodLevel < 0)
            m_load.m_nRefusedLodLevel = nLevel;
        return false;
    }
    // Levels may come in any order: level 2 on a record with one LOD grows it to three, with level
    // 1 empty for now. The resize can move the LODs, so references into m_vLods must be taken
    // after this call.
    if (m_record.m_vLods.size() <= static_cast<size_t>(nLevel))
        m_record.m_vLods.resize(static_cast<size_t>(nLevel) + 1);
    return true;
}

int32_t ModelFileReader::MaterialIndexOf(int32_t nMaterialId)
{
    const auto found = m_record.m_mapMaterialIndexById.find(nMaterialId);
    if (found != m_record.m_mapMaterialIndexById.end())
        return found->second;
    m_record.m_bMissingMaterial = true;
    // A model that defines no material at all (a tree made from the
    // templates alone) is compiled untextured rather than found empty.
    if (m_load.m_nUntexturedMaterial < 0 && m_record.m_vMaterials.empty())
    {
        // This material is not entered in the ID map. Later unknown IDs reach the return below
        // through m_nUntexturedMaterial and share index 0, while m_nId keeps the first ID asked
        // for.
        SCompilerMaterial material;
        material.m_nId = nMaterialId;
        material.m_strName = "Untextured";
        m_load.m_nUntexturedMaterial = 0;
        m_record.m_vMaterials.push_back(std::move(material));
    }
    return m_load.m_nUntexturedMaterial;
}

float ModelFileReader::RemapAmbientOcclusion(float fValue) const
{
    // Contrast scales the distance from 0.5. With offset 0.1 and contrast 2, a value of 0.8 gives
    // (0.8 + 0.1 - 0.5) * 2 + 0.5 = 1.3, which a maximum of 1 cuts to 1.
    float fRemapped = (fValue + m_record.m_fAoOffset - 0.5f) * m_record.m_fAoContrast + 0.5f;
    if (fRemapped < m_record.m_fAoMin)
        fRemapped = m_record.m_fAoMin;
    if (fRemapped > m_record.m_fAoMax)
        fRemapped = m_record.m_fAoMax;
    return fRemapped;
}

/*
 * Holds the two tables that tie names in the raw format to the program's data: vertex component
 * names to byte offsets in SRawVertex, and geometry kind words to ERawGeometryKind values. A
 * reader can look up a component by name and write through its offset without code for each field.
 * The kind words are searched in one direction and indexed in the other, so both conversions
 * always agree.
 */
#include "RawGeometry.h"


namespace
{
// The offset is the member's start plus four bytes per element, so "AnchorZ" with index 2 lies 8
// bytes after the start of m_afAnchor. This relies on members made of 4-byte values; single values
// use index 0.
#define RAW_COMPONENT(name, member, index) {name, offsetof(SRawVertex, member) + 4 * (index), false}

// Indexed by the ERawGeometryKind value, so the order must follow the enum: a new kind needs its
// word at the matching position.
const char* const g_astrKindWords[] = {"", "Branch", "Frond", "Cap", "FacingLeaf", "Leaf", "Mesh"};
} // namespace

// The table is built on the first call and shared afterwards; C++ makes that initialisation
// thread-safe. The returned reference stays valid for later calls.
const std::vector<SRawVertexComponent>& RawVertexComponents()
{
    // Each name must stay paired with its member, as nothing checks a wrong offset. "BoneID" is
    // written out without the macro because it alone sets the last field to true.
    static const std::vector<SRawVertexComponent> s_vComponents = {
        RAW_COMPONENT("AnchorX", m_afAnchor, 0),
        RAW_COMPONENT("AnchorY", m_afAnchor, 1),
        RAW_COMPONENT("AnchorZ", m_afAnchor, 2),
        RAW_COMPONENT("OffsetX", m_afOffset, 0),
        RAW_COMPONENT("OffsetY", m_afOffset, 1),
        RAW_COMPONENT("OffsetZ", m_afOffset, 2),
        RAW_COMPONENT("LodOffsetX", m_afLodOffset, 0),
        RAW_COMPONENT("LodOffsetY", m_afLodOffset, 1),
        RAW_COMPONENT("LodOffsetZ", m_afLodOffset, 2),
        RAW_COMPONENT("NormalX", m_afNormal, 0),
        RAW_COMPONENT("NormalY", m_afNormal, 1),
        RAW_COMPONENT("NormalZ", m_afNormal, 2),
        RAW_COMPONENT("TangentX", m_afTangent, 0),
        RAW_COMPONENT("TangentY", m_afTangent, 1),
        RAW_COMPONENT("TangentZ", m_afTangent, 2),
        RAW_COMPONENT("BinormalX", m_afBinormal, 0),
        RAW_COMPONENT("BinormalY", m_afBinormal, 1),
        RAW_COMPONENT("BinormalZ", m_afBinormal, 2),
        RAW_COMPONENT("TexcoordU", m_afTexcoord, 0),
        RAW_COMPONENT("TexcoordV", m_afTexcoord, 1),
        RAW_COMPONENT("DetailTexcoordU", m_afDetailTexcoord, 0),
        RAW_COMPONENT("DetailTexcoordV", m_afDetailTexcoord, 1),
        RAW_COMPONENT("LightmapTexcoordU", m_afLightmapTexcoord, 0),
        RAW_COMPONENT("LightmapTexcoordV", m_afLightmapTexcoord, 1),
        RAW_COMPONENT("WindBranchX", m_afWindBranch, 0),
        RAW_COMPONENT("WindBranchY", m_afWindBranch, 1),
        RAW_COMPONENT("WindBranchZ", m_afWindBranch, 2),
        RAW_COMPONENT("WindBranchW", m_afWindBranch, 3),
        RAW_COMPONENT("WindNonBranchX", m_afWindNonBranch, 0),
        RAW_COMPONENT("WindNonBranchY", m_afWindNonBranch, 1),
        RAW_COMPONENT("WindNonBranchZ", m_afWindNonBranch, 2),
        {"BoneID", offsetof(SRawVertex, m_nBoneID), true},
        RAW_COMPONENT("AmbientOcclusion", m_fAmbientOcclusion, 0),
        RAW_COMPONENT("BranchBlendTexCoordU", m_afBranchBlendTexCoord, 0),
        RAW_COMPONENT("BranchBlendTexCoordV", m_afBranchBlendTexCoord, 1),
        RAW_COMPONENT("BranchBlendTexCoordW", m_afBranchBlendTexCoord, 2),
        RAW_COMPONENT("BranchBlendDetailTexCoordU", m_afBranchBlendDetailTexCoord, 0),
        RAW_COMPONENT("BranchBlendDetailTexCoordV", m_afBranchBlendDetailTexCoord, 1),
        RAW_COMPONENT("UOffset", m_fUOffset, 0),
    };
    return s_vComponents;
}

// The match is exact and case-sensitive: "Leaf" is found, while "leaf" gives RAW_GEOMETRY_NONE, as
// does any other unknown word. The search starts at RAW_GEOMETRY_BRANCH.
ERawGeometryKind RawGeometryKindOf(const std::string& strWord)
{
    for (int32_t nKind = RAW_GEOMETRY_BRANCH; nKind <= RAW_GEOMETRY_MESH; ++nKind)
        if (strWord == g_astrKindWords[nKind])
            return static_cast<ERawGeometryKind>(nKind);
    return RAW_GEOMETRY_NONE;
}

// The range check keeps a kind outside the named ones from indexing past the table. The result is
// never null and points to static text that the caller must not free.
const char* RawGeometryKindWord(int32_t nKind)
{
    return nKind >= RAW_GEOMETRY_BRANCH && nKind <= RAW_GEOMETRY_MESH ? g_astrKindWords[nKind] : "";
}

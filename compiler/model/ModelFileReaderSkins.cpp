// ModelFileReader: the skin, leaf-card and bone readers of a model load. A
// skin's per-vertex blocks are base64 text of little-endian arrays; they are
// decoded into the process-wide scratch arrays and assembled straight into
// the geometry block of the skin's material.
#include "model/ModelFileReader.h"

#include "ZelBase64.h"
#include "ZelMasterXMLInterface.h"
#include "tree/SkinScratch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string_view>

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the model file's arrays are little-endian and are decoded in place"
#endif

namespace
{
// Skins smaller than this are filled on the calling thread alone: the fill
// is a few nanoseconds per vertex, less than a thread team costs to start,
// and far less than it costs on a machine busy with other work.
const long kParallelVertices = 16384;

// The element name of each scratch array.
const char* const kArrayNames[CSkinScratch::ARRAY_COUNT] = {
    "Positions",    "Normals",       "Binormals", "Tangents", "BaseTexCoords", "DetailTexCoords",
    "UnwrappedUVs", "AmbientOcclusion", "LodPositions", "WindData", "BoneIDs", "WindExtra",
    "BlendTexCoords", "BlendDetailTexCoords"};

// Bytes the base64 text holds, padding not counted.
size_t EncodedBytes(std::string_view text)
{
    // Padding would be counted as data: four bytes are written as six characters and "==", and 6 *
    // 6 / 8 gives 4, while eight characters would give 6.
    while (!text.empty() && text.back() == '=')
        text.remove_suffix(1);
    return text.size() * 6 / 8;
}

// Decodes nBytes from the text; a missing, short or malformed text leaves
// zeros. Answers whether the text held them.
bool DecodeOrZero(std::string_view text, void* pBuffer, size_t nBytes)
{
    // The decoder takes its size as an int, so callers must keep nBytes within that range;
    // ReadSkin checks this before it decodes.
    if (!text.empty() && Base64Decode(text, pBuffer, static_cast<int>(nBytes)))
        return true;
    // Clears the whole buffer, which also removes what a failed decode or an earlier skin may have
    // left in it.
    std::memset(pBuffer, 0, nBytes);
    return false;
}

// nValues floats of a child block; zeros when it does not hold them.
void ReadFloatBlock(const ZelMasterXMLInterface& xml, const char* pName, float* pValues, size_t nValues)
{
    DecodeOrZero(xml.ReadStringView(pName, std::string_view()), pValues, nValues * sizeof(float));
}

ZelVector3 Vector3(const float* p)
{
    return ZelVector3(p[0], p[1], p[2]);
}

ZelVector2 Vector2(const float* p)
{
    return ZelVector2(p[0], p[1]);
}

ZelVector3 ReadPoint(ZelMasterXMLInterface& xml, const char* pName)
{
    // Without the element the point keeps its default value; with it, a missing coordinate is 0.
    ZelVector3 vPoint;
    if (xml.ToChild(pName))
    {
        vPoint.x = xml.ReadFloat("X", 0.0f);
        vPoint.y = xml.ReadFloat("Y", 0.0f);
        vPoint.z = xml.ReadFloat("Z", 0.0f);
        xml.ToParent();
    }
    return vPoint;
}

void GrowBounds(SCompilerLod& lod, const ZelVector3& vPoint)
{
    lod.m_vBoundsMin.x = std::min(lod.m_vBoundsMin.x, vPoint.x);
    lod.m_vBoundsMin.y = std::min(lod.m_vBoundsMin.y, vPoint.y);
    lod.m_vBoundsMin.z = std::min(lod.m_vBoundsMin.z, vPoint.z);
    lod.m_vBoundsMax.x = std::max(lod.m_vBoundsMax.x, vPoint.x);
    lod.m_vBoundsMax.y = std::max(lod.m_vBoundsMax.y, vPoint.y);
    lod.m_vBoundsMax.z = std::max(lod.m_vBoundsMax.z, vPoint.z);
}

void GrowRadius(SCompilerLod& lod, float fX, float fY)
{
    // The radius is measured horizontally from the model's vertical axis, not from the vertex's
    // anchor.
    lod.m_fRadius = std::max(lod.m_fRadius, std::sqrt(fX * fX + fY * fY));
}

// A vertex placed at its anchor plus its position.
void GrowByPoint(SCompilerLod& lod, const SCompilerVertex& vertex)
{
    const ZelVector3 vPoint(vertex.m_vAnchor.x + vertex.m_vPosition.x, vertex.m_vAnchor.y + vertex.m_vPosition.y,
                            vertex.m_vAnchor.z + vertex.m_vPosition.z);
    GrowBounds(lod, vPoint);
    GrowRadius(lod, vPoint.x, vPoint.y);
}

// A camera-facing corner: its horizontal offset may point anywhere around
// the anchor, its height is the stored y.
void GrowByFacingCorner(SCompilerLod& lod, const SCompilerVertex& vertex)
{
    const ZelVector3& a = vertex.m_vAnchor;
    // For an anchor of (3, 4, 10) and a position with x = -2 and y = 1, r is 2 and z is 11, so the
    // bounds grow to hold x from 1 to 5 and y from 2 to 6.
    const float r = std::fabs(vertex.m_vPosition.x);
    const float z = a.z + vertex.m_vPosition.y;
    GrowBounds(lod, ZelVector3(a.x + r, a.y + r, z));
    GrowBounds(lod, ZelVector3(a.x - r, a.y - r, z));
    GrowRadius(lod, a.x - r, a.y - r);
    GrowRadius(lod, a.x + r, a.y + r);
}

// A file's bone IDs count from 1 (0: no bone), the vertex's index from 0.
// The smallest integer has no index below it and reads as no bone.
int32_t BoneIndexOfId(int32_t nBoneId)
{
    return nBoneId == INT32_MIN ? -1 : nBoneId - 1;
}
} // namespace

bool ModelFileReader::ReadChildSkin(ZelMasterXMLInterface& xml, const char* pName, size_t nLod, int nMap,
                                  int32_t* pMaterialIndexOut, bool bFacing, bool bBlended)
{
    if (!xml.ToChild(pName))
        return false;
    const bool bRead = ReadSkin(xml, nLod, nMap, pMaterialIndexOut, bFacing, bBlended);
    xml.ToParent();
    return bRead;
}

bool ModelFileReader::ReadSkin(ZelMasterXMLInterface& xml, size_t nLod, int nMap, int32_t* pMaterialIndexOut,
                             bool bFacing, bool bBlended)
{
    // A skin without vertices or indices counts as empty, not as damaged: it is left out without
    // raising m_nDamagedSkins.
    const int nVertexCount = xml.ReadInt("m_uiNumVertices", -1);
    const int nIndexCount = xml.ReadInt(bBlended ? "m_uiNumBlendedIndices" : "m_uiNumIndices", 0);
    if (nVertexCount <= 0 || nIndexCount <= 0)
        return false;
    // This may add the untextured material to the record, so references into m_vMaterials are
    // taken further down. A skin whose material is not found is left out here, before its data is
    // decoded.
    const int32_t nMaterial = MaterialIndexOf(xml.ReadInt("Material", -1));
    if (nMaterial < 0)
        return false;

    // The counts must be backed by the data before anything is sized by
    // them, and every index must address a vertex of the skin.
    const size_t nVertices = static_cast<size_t>(nVertexCount);
    const size_t nIndices = static_cast<size_t>(nIndexCount);
    const std::string_view indexText = xml.ReadStringView(bBlended ? "m_pBlendedIndices" : "m_pIndices", {});
    // The widest vertex arrays hold four floats, 16 bytes per vertex, and the decoder's size is an
    // int. That allows at most 134,217,727 vertices. As an example of the text check, 100 vertices
    // need 1200 bytes of positions, which is 1600 base64 characters.
    const bool bCountsFit = nIndices % 3 == 0 && 16 * nVertices <= static_cast<size_t>(INT_MAX) &&
                            4 * nIndices <= static_cast<size_t>(INT_MAX) &&
                            EncodedBytes(xml.ReadStringView("Positions", {})) >= 12 * nVertices &&
                            EncodedBytes(indexText) >= 4 * nIndices;
    CSkinScratch& scratch = CSkinScratch::Instance();
    // The order matters: Prepare sizes the scratch arrays from the checked counts, and the indices
    // are decoded into them afterwards. A failure of either is counted as a damaged skin.
    if (!bCountsFit || !scratch.Prepare(nVertices, nIndices) ||
        !Base64Decode(indexText, scratch.Indices(), static_cast<int>(4 * nIndices)))
    {
        ++m_load.m_nDamagedSkins;
        return false;
    }
    const uint32_t* pIndices = scratch.Indices();
    // The indices are unsigned, so a negative number in the file appears as a very large one and
    // is caught by the same test. Later they are rebased without another check.
    if (std::any_of(pIndices, pIndices + nIndices, [nVertices](uint32_t k) { return k >= nVertices; }))
    {
        ++m_load.m_nDamagedSkins;
        return false;
    }

    bool bWindExtra = false;
    // The two blend arrays come last in the enumeration, so stopping at the first of them skips
    // both for a skin that is not blended. The fill below reads them under the same condition.
    const int nArrays = bBlended ? CSkinScratch::ARRAY_COUNT : CSkinScratch::BLEND_TEX_COORDS;
    for (int nArray = 0; nArray < nArrays; ++nArray)
    {
        const auto eArray = static_cast<CSkinScratch::EArray>(nArray);
        // A block that is missing or does not decode becomes zeros and does not reject the skin.
        // The arrays are shared between skins, so values of the skin read before would otherwise
        // show through.
        const bool bDecoded = DecodeOrZero(xml.ReadStringView(kArrayNames[nArray], {}), scratch.Floats(eArray),
                                           nVertices * CSkinScratch::ComponentsOf(eArray) * sizeof(float));
        // Remembered because zeros alone do not tell a missing block from a stored one; without
        // the block the vertex keeps its default wind extra.
        if (eArray == CSkinScratch::WIND_EXTRA)
            bWindExtra = bDecoded;
        // Bone IDs are integers; every other array holds floats.
        if (bDecoded && eArray != CSkinScratch::BONE_IDS)
            CheckNumbers(xml, kArrayNames[nArray], scratch.Floats(eArray),
                         nVertices * CSkinScratch::ComponentsOf(eArray),
                         eArray == CSkinScratch::POSITIONS || eArray == CSkinScratch::LOD_POSITIONS);
    }

    SCompilerMaterial& material = m_record.m_vMaterials[static_cast<size_t>(nMaterial)];
    material.SetFlag(SCompilerMaterial::kFlagUsed, true);
    if (pMaterialIndexOut != nullptr)
        *pMaterialIndexOut = nMaterial;
    const ZelVector3 vAnchor(ReadCheckedFloat(xml, "AnchorX", 0.0f, true), ReadCheckedFloat(xml, "AnchorY", 0.0f, true),
                             ReadCheckedFloat(xml, "AnchorZ", 0.0f, true));
    // Ordinary skins store positions in model space, and the anchor is subtracted to make them
    // relative: anchor x 10 and position x 12.5 give 2.5. Facing skins are taken as relative
    // already and stay as they are.
    const ZelVector3 vOffset = bFacing ? ZelVector3() : vAnchor;

    SCompilerLod& lod = m_record.m_vLods[nLod];
    // Skins with the same LOD, map and material share one block, so this skin is appended and the
    // old sizes are kept as its starting points.
    SCompilerGeometry& block = lod.m_amapGeometry[nMap][nMaterial];
    const size_t nFirstVertex = block.m_vVertices.size();
    const size_t nFirstIndex = block.m_vIndices.size();
    try
    {
        block.m_vVertices.resize(nFirstVertex + nVertices);
        block.m_vIndices.resize(nFirstIndex + nIndices);
    }
    catch (const std::bad_alloc&)
    {
        // Both arrays go back to their old sizes, since the vertices may have grown before the
        // indices failed. The block then holds just the earlier skins, with indices that still
        // match.
        block.m_vVertices.resize(nFirstVertex);
        block.m_vIndices.resize(nFirstIndex);
        ++m_load.m_nDamagedSkins;
        return false;
    }

    // Taken after the resize, which may have moved the vertices.
    SCompilerVertex* const pVertices = block.m_vVertices.data() + nFirstVertex;
    const float* const pPositions = scratch.Floats(CSkinScratch::POSITIONS);
    const float* const pNormals = scratch.Floats(CSkinScratch::NORMALS);
    const float* const pBinormals = scratch.Floats(CSkinScratch::BINORMALS);
    const float* const pTangents = scratch.Floats(CSkinScratch::TANGENTS);
    const float* const pTexCoords = scratch.Floats(CSkinScratch::BASE_TEX_COORDS);
    const float* const pDetailTexCoords = scratch.Floats(CSkinScratch::DETAIL_TEX_COORDS);
    const float* const pLightmapTexCoords = scratch.Floats(CSkinScratch::UNWRAPPED_UVS);
    const float* const pOcclusion = scratch.Floats(CSkinScratch::AMBIENT_OCCLUSION);
    const float* const pLodPositions = scratch.Floats(CSkinScratch::LOD_POSITIONS);
    const float* const pWindData = scratch.Floats(CSkinScratch::WIND_DATA);
    const int32_t* const pBoneIds = scratch.Integers(CSkinScratch::BONE_IDS);
    const float* const pWindExtra = scratch.Floats(CSkinScratch::WIND_EXTRA);
    const float* const pBlendTexCoords = scratch.Floats(CSkinScratch::BLEND_TEX_COORDS);
    const float* const pBlendDetailTexCoords = scratch.Floats(CSkinScratch::BLEND_DETAIL_TEX_COORDS);
    const long nCount = static_cast<long>(nVertices);
#pragma omp parallel for schedule(static) if (nCount >= kParallelVertices)
    // An iteration writes only its own vertex and reads the scratch arrays and the node's remap
    // values, so the threads need no lock.
    for (long i = 0; i < nCount; ++i)
    {
        SCompilerVertex& vertex = pVertices[i];
        const size_t i2 = 2 * static_cast<size_t>(i), i3 = 3 * static_cast<size_t>(i), i4 = 4 * static_cast<size_t>(i);
        vertex.m_vAnchor = vAnchor;
        vertex.m_vPosition = ZelVector3(pPositions[i3] - vOffset.x, pPositions[i3 + 1] - vOffset.y,
                                        pPositions[i3 + 2] - vOffset.z);
        vertex.m_vLodPosition = ZelVector3(pLodPositions[i3] - vOffset.x, pLodPositions[i3 + 1] - vOffset.y,
                                           pLodPositions[i3 + 2] - vOffset.z);
        vertex.m_vNormal = Vector3(pNormals + i3);
        vertex.m_vTangent = Vector3(pTangents + i3);
        vertex.m_vBinormal = Vector3(pBinormals + i3);
        vertex.m_vTexCoord = Vector2(pTexCoords + i2);
        vertex.m_vDetailTexCoord = Vector2(pDetailTexCoords + i2);
        vertex.m_vLightmapTexCoord = Vector2(pLightmapTexCoords + i2);
        std::memcpy(vertex.m_afWindData, pWindData + i4, sizeof(vertex.m_afWindData));
        if (bWindExtra)
            vertex.m_vWindExtra = Vector3(pWindExtra + i3);
        // Of the four occlusion values per vertex the second is used, as for leaf cards.
        vertex.m_fAmbientOcclusion = RemapAmbientOcclusion(pOcclusion[i4 + 1]);
        vertex.m_nBoneIndex = BoneIndexOfId(pBoneIds[i]);
        if (bBlended)
        {
            vertex.m_vBlendTexCoord = Vector3(pBlendTexCoords + i3);
            vertex.m_vBlendDetailTexCoord = Vector2(pBlendDetailTexCoords + i2);
        }
    }

    // Kept on one thread because every vertex updates the same bounds and radius of the LOD.
    for (size_t i = 0; i < nVertices; ++i)
    {
        if (bFacing)
            GrowByFacingCorner(lod, pVertices[i]);
        else
            GrowByPoint(lod, pVertices[i]);
    }

    uint32_t* const pBlockIndices = block.m_vIndices.data() + nFirstIndex;
    const uint32_t uiBase = static_cast<uint32_t>(nFirstVertex);
    const long nIndexTotal = static_cast<long>(nIndices);
#pragma omp parallel for schedule(static) if (nIndexTotal >= 3 * kParallelVertices)
    for (long i = 0; i < nIndexTotal; ++i)
        pBlockIndices[i] = pIndices[i] + uiBase;

    lod.m_bHasGeometry = true;
    return true;
}

bool ModelFileReader::ReadLeafCards(ZelMasterXMLInterface& xml)
{
    if (!xml.ToChild("LeafCardSharedData"))
        return false;
    const int32_t nMaterial = MaterialIndexOf(xml.ReadInt("Material", -1));
    // The cursor is already on LeafCardSharedData, so this early exit has to move it back to
    // Extra.
    if (nMaterial < 0)
    {
        xml.ToParent();
        return false;
    }
    m_record.m_vMaterials[static_cast<size_t>(nMaterial)].SetFlag(SCompilerMaterial::kFlagUsed, true);

    // What the four corners share.
    float afPosition[3], afSize[2], afPivot[2], afWindData[4], afOcclusion[4];
    // The arrays are uninitialized until ReadFloatBlock fills them, with zeros when a block is
    // missing or too short, so the checks and the corners below read defined values.
    ReadFloatBlock(xml, "Position", afPosition, 3);
    ReadFloatBlock(xml, "Size", afSize, 2);
    ReadFloatBlock(xml, "Pivot", afPivot, 2);
    ReadFloatBlock(xml, "WindData", afWindData, 4);
    ReadFloatBlock(xml, "AmbientOcclusion", afOcclusion, 4);
    CheckNumbers(xml, "Position", afPosition, 3, true);
    CheckNumbers(xml, "Size", afSize, 2, true);
    CheckNumbers(xml, "Pivot", afPivot, 2, true);
    CheckNumbers(xml, "WindData", afWindData, 4, false);
    CheckNumbers(xml, "AmbientOcclusion", afOcclusion, 4, false);
    SCompilerVertex shared;
    // The card's position becomes the anchor of its four corners; their own positions are offsets
    // from it.
    shared.m_vAnchor = Vector3(afPosition);
    std::memcpy(shared.m_afWindData, afWindData, sizeof(afWindData));
    shared.m_vWindExtra = ZelVector3(xml.ReadFloat("WindScalar", 0.0f), xml.ReadFloat("WindGrowDirection", 0.0f),
                                     xml.ReadFloat("WindPackedNormal", 0.0f));
    shared.m_nBoneIndex = BoneIndexOfId(xml.ReadInt("BoneID", 0));
    shared.m_fAmbientOcclusion = RemapAmbientOcclusion(afOcclusion[1]);

    // Per corner.
    float afOffsets[4], afNormals[12], afBinormals[12], afTangents[12], afTexCoords[8];
    ReadFloatBlock(xml, "Offsets", afOffsets, 4);
    ReadFloatBlock(xml, "Normals", afNormals, 12);
    ReadFloatBlock(xml, "Binormals", afBinormals, 12);
    ReadFloatBlock(xml, "Tangents", afTangents, 12);
    ReadFloatBlock(xml, "TexCoords", afTexCoords, 8);
    CheckNumbers(xml, "Offsets", afOffsets, 4, true);
    CheckNumbers(xml, "Normals", afNormals, 12, false);
    CheckNumbers(xml, "Binormals", afBinormals, 12, false);
    CheckNumbers(xml, "Tangents", afTangents, 12, false);
    CheckNumbers(xml, "TexCoords", afTexCoords, 8, false);
    if (xml.ReadBool("Flipped", false))
    {
        for (int k = 0; k < 4; ++k)
        {
            // Mirrors the card horizontally: the x of the tangent changes sign and a texture
            // coordinate u of 0.25 becomes 0.75. Done once here, before the LODs, so the cards of
            // every LOD get it.
            afTangents[3 * k] = -afTangents[3 * k];
            afTexCoords[2 * k] = 1.0f - afTexCoords[2 * k];
        }
    }
    // WindGroup and LODs lie in Extra beside the shared data, so the cursor must go up before they
    // are read.
    xml.ToParent();

    const int nMap = xml.ReadInt("WindGroup", 1) == 2 ? SCompilerLod::FACING_LEAF_GROUP2 : SCompilerLod::FACING_LEAF;
    if (!xml.ToChild("LODs"))
        return true;
    // The corners run around the card from its upper left one. The per-corner arrays use the same
    // order, as do the triangle indices below.
    static const float kCorners[4][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    if (xml.ToFirstChild())
    {
        do
        {
            if (!xml.IsCurrentName("LOD"))
                continue;
            const int32_t nLevel = xml.ReadAttributeInt("Level", -1);
            if (!AcceptLodLevel(nLevel))
                continue;
            // Taken after AcceptLodLevel, which may resize m_vLods and move its elements.
            SCompilerLod& lod = m_record.m_vLods[static_cast<size_t>(nLevel)];
            // The block exists even when this LOD has no card.
            SCompilerGeometry& block = lod.m_amapGeometry[nMap][nMaterial];
            if (!xml.ToChild("LeafCard"))
                continue;
            // The card's scale at this LOD and at the next; exactly two floats.
            const std::string_view lodData = xml.ReadStringView("LodData", {});
            float afScale[2] = {0.0f, 0.0f};
            // Two floats are 8 bytes, or 11 characters without padding (11 * 6 / 8 = 8). Twelve
            // characters without padding would hold 9 bytes and are refused.
            const bool bScales = EncodedBytes(lodData) == sizeof(afScale) &&
                                 Base64Decode(lodData, afScale, static_cast<int>(sizeof(afScale)));
            if (bScales)
                CheckNumbers(xml, "LodData", afScale, 2, true);
            // The cursor returns to the LOD before the scales are tested, so a card that is
            // skipped does not leave the loop one level too deep.
            xml.ToParent();
            if (!bScales)
                continue;

            // The block may already hold cards of other nodes with this material, so the corner
            // numbers below are counted from its present end.
            const uint32_t uiBase = static_cast<uint32_t>(block.m_vVertices.size());
            for (int k = 0; k < 4; ++k)
            {
                SCompilerVertex vertex = shared;
                // The pivot is given in fractions of the card's size. With pivot (0, -0.5), size
                // (2, 4) and scale 0.5, the first corner gives fX = -1 and fY = 4, and its
                // position is (-0.5, 2).
                const float fX = (kCorners[k][0] - afPivot[0]) * afSize[0];
                const float fY = (kCorners[k][1] - afPivot[1]) * afSize[1];
                vertex.m_vPosition = ZelVector3(fX * afScale[0], fY * afScale[0], afOffsets[k] * afScale[0]);
                vertex.m_vLodPosition = ZelVector3(fX * afScale[1], fY * afScale[1], afOffsets[k] * afScale[1]);
                // Shifts the corner from -0.5..0.5 to 0..1, so the first corner gets (0, 1). These
                // coordinates do not change with Flipped.
                vertex.m_vDetailTexCoord = ZelVector2(kCorners[k][0] + 0.5f, kCorners[k][1] + 0.5f);
                vertex.m_vNormal = Vector3(afNormals + 3 * k);
                vertex.m_vTangent = Vector3(afTangents + 3 * k);
                vertex.m_vBinormal = Vector3(afBinormals + 3 * k);
                vertex.m_vTexCoord = Vector2(afTexCoords + 2 * k);
                GrowByFacingCorner(lod, vertex);
                block.m_vVertices.push_back(vertex);
            }
            // Two triangles that share the diagonal from corner 0 to corner 2.
            for (uint32_t uiCorner : {0u, 1u, 2u, 0u, 2u, 3u})
                block.m_vIndices.push_back(uiBase + uiCorner);
            lod.m_bHasGeometry = true;
        } while (xml.ToNextSibling());
        xml.ToParent();
    }
    xml.ToParent();
    return true;
}

void ModelFileReader::ReadBones(ZelMasterXMLInterface& xml, size_t nLod, int32_t nMaterialIndex)
{
    // Without children the cursor has not moved, so there is nothing to undo.
    if (!xml.ToFirstChild())
        return;
    // The reference holds for the whole loop, as nothing in it resizes m_vLods. Bones are appended
    // after those of earlier parts in the same LOD.
    std::vector<SCompilerBone>& bones = m_record.m_vLods[nLod].m_vBones;
    do
    {
        if (!xml.IsCurrentName("Bone"))
            continue;
        SCompilerBone bone;
        // Bone IDs in the file count from 1, as for the vertices: ID 1 becomes 0, and a missing or
        // zero ParentID becomes -1, no parent.
        bone.m_nId = xml.ReadAttributeInt("ID", 0) - 1;
        bone.m_nParentId = xml.ReadInt("ParentID", 0) - 1;
        bone.m_nMaterialIndex = nMaterialIndex;
        bone.m_vStart = ReadPoint(xml, "Start");
        bone.m_vEnd = ReadPoint(xml, "End");
        const float afEnds[6] = {bone.m_vStart.x, bone.m_vStart.y, bone.m_vStart.z,
                                 bone.m_vEnd.x,   bone.m_vEnd.y,   bone.m_vEnd.z};
        // The six coordinates are checked in one call, so a message about them names both elements
        // together.
        CheckNumbers(xml, "Start/End", afEnds, 6, true);
        bone.m_fRadius = ReadCheckedFloat(xml, "Radius", 0.0f, true);
        bone.m_fMass = xml.ReadFloat("Mass", 0.0f);
        bone.m_fMassWithChildren = xml.ReadFloat("MassWithChildren", 0.0f);
        bone.m_bBreakable = xml.ReadBool("Breakable", false);
        bones.push_back(bone);
    } while (xml.ToNextSibling());
    xml.ToParent();
}

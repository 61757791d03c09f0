/*
 * Stores one level of a mesh as binary blocks under an XML element and reads it back from any of
 * three stored forms. The forms differ in their element name, in the floats stored per vertex and
 * in whether they can carry quads; the writer produces only the newest. Reading goes through one
 * routine that decodes the blocks, checks the indices and then settles the boxes, and damage at
 * any step empties the level. The cursor enters the form's element and must be back on the level's
 * element on every way out.
 */
#include "assets/EmbeddedMeshData.h"

#include "ZelMasterXMLInterface.h"
#include "ZelSysApp.h"
#include "assets/SMeshAsset.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>

namespace
{
const char* const kV7 = "EmbeddedData_v7";
const char* const kV6 = "EmbeddedData_v6";
const char* const kOldest = "EmbeddedData";
// The newest form stores SMeshVertex whole, so changing that struct changes the stride expected of
// data already saved under this name.
const int kFloatsV7 = static_cast<int>(sizeof(SMeshVertex) / sizeof(float));
const int kFloatsV6 = 19;
const int kFloatsOldest = 14;

// The inverted box is the start value for growing a box, as the first vertex replaces both ends,
// and also the mark of an unset box that IsValidBox rejects.
void EmptyBox(float afBox[6])
{
    for (int i = 0; i < 3; ++i)
    {
        afBox[i] = FLT_MAX;
        afBox[i + 3] = -FLT_MAX;
    }
}

// No unset corner, no corner of the wrong sign, min not above max, all finite.
bool IsValidBox(const float afBox[6])
{
    for (int i = 0; i < 3; ++i)
    {
        const float fMin = afBox[i];
        const float fMax = afBox[i + 3];
        // The finite tests are needed beside the comparisons: a NaN makes every comparison false
        // and would otherwise pass.
        if (!std::isfinite(fMin) || !std::isfinite(fMax) || fMin == FLT_MAX || fMax == -FLT_MAX || fMin > fMax)
            return false;
    }
    return true;
}

// A level without vertices keeps the inverted box.
void ComputeBox(const SMeshLod& lod, float afBox[6])
{
    EmptyBox(afBox);
    for (const SMeshVertex& vertex : lod.Vertices)
    {
        const float afPos[3] = {vertex.Position.x, vertex.Position.y, vertex.Position.z};
        for (int i = 0; i < 3; ++i)
        {
            afBox[i] = std::min(afBox[i], afPos[i]);
            afBox[i + 3] = std::max(afBox[i + 3], afPos[i]);
        }
    }
}

// Swapping with a temporary gives the memory back, whereas clear() would keep the capacity.
void EmptyLevel(SMeshLod& lod)
{
    std::vector<SMeshVertex>().swap(lod.Vertices);
    std::vector<uint32_t>().swap(lod.Indices);
    std::vector<float>().swap(lod.VertexRadii);
    std::vector<uint32_t>().swap(lod.QuadIndices);
}

// Whether the child's text can hold nBytes; checked before any buffer is sized.
bool TextHolds(const ZelMasterXMLInterface& xml, const char* pName, size_t nBytes)
{
    const std::string_view text = xml.ReadStringView(pName, std::string_view());
    // Four characters carry three bytes and each leftover character six bits: 10 characters hold 2
    // * 3 + 2 * 6 / 8 = 7 bytes. This is an upper bound from the length alone; the decode itself
    // still has to succeed.
    return text.size() / 4 * 3 + (text.size() % 4) * 6 / 8 >= nBytes;
}

// Decodes nCount records of nRecordBytes each into a new buffer; false when
// the count is negative, the bytes overflow or the text is too short or damaged.
bool DecodeBlock(const ZelMasterXMLInterface& xml, const char* pName, long long nCount, size_t nRecordBytes,
                 std::vector<unsigned char>& bytes)
{
    // Dividing the limit instead of multiplying the count avoids overflow. The limit is INT_MAX
    // because ReadBinary takes its size as an int; with 4-byte records the largest count is
    // 536870911.
    if (nCount < 0 || static_cast<unsigned long long>(nCount) > static_cast<unsigned long long>(INT_MAX) / nRecordBytes)
        return false;
    const size_t nBytes = static_cast<size_t>(nCount) * nRecordBytes;
    if (!TextHolds(xml, pName, nBytes))
        return false;
    bytes.assign(nBytes, 0);
    if (nBytes == 0)
        return true;
    return xml.ReadBinary(pName, bytes.data(), static_cast<int>(nBytes));
}

bool DecodeIndices(const ZelMasterXMLInterface& xml, const char* pName, int nCount, std::vector<uint32_t>& indices)
{
    std::vector<unsigned char> bytes;
    if (!DecodeBlock(xml, pName, nCount, sizeof(uint32_t), bytes))
        return false;
    indices.resize(static_cast<size_t>(nCount));
    // An empty vector may return a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(indices.data(), bytes.data(), bytes.size());
    return true;
}

// Each stored vertex fills the first nFloats floats of a vertex; the rest stay zero.
bool DecodeVertices(const ZelMasterXMLInterface& xml, int nCount, int nFloats, std::vector<SMeshVertex>& vertices)
{
    std::vector<unsigned char> bytes;
    // 19 floats make a stride of 76 bytes and 14 floats one of 56.
    const size_t nStride = static_cast<size_t>(nFloats) * sizeof(float);
    if (!DecodeBlock(xml, "Vertices", nCount, nStride, bytes))
        return false;
    vertices.assign(static_cast<size_t>(nCount), SMeshVertex());
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        // Clearing first overrides whatever the constructor set, so fields an older form lacks are
        // zero. The stride must not exceed the size of SMeshVertex, or the copy would run into the
        // next vertex.
        std::memset(static_cast<void*>(&vertices[i]), 0, sizeof(SMeshVertex));
        std::memcpy(static_cast<void*>(&vertices[i]), bytes.data() + i * nStride, nStride);
    }
    return true;
}

// Returns null for sound indices, otherwise the phrase that goes into the warning. An empty list
// passes.
const char* CheckFaces(const std::vector<uint32_t>& indices, size_t nCorners, size_t nVertices)
{
    if (indices.size() % nCorners != 0)
        return "a partial face";
    for (uint32_t index : indices)
    {
        if (index >= nVertices)
            return "an index past the vertices";
    }
    return nullptr;
}

// Reads into a local box, so a failed read or an invalid box leaves the caller's values, which
// ReadForm has already set from the vertices.
void ReadBox(const ZelMasterXMLInterface& xml, const char* pName, float afBox[6])
{
    float afRead[6];
    EmptyBox(afRead);
    if (xml.ReadBinary(pName, afRead, static_cast<int>(sizeof(afRead))) && IsValidBox(afRead))
        std::copy(afRead, afRead + 6, afBox);
}

void ReportDamage(const SMeshAsset& mesh, int nLevel, const char* pReason)
{
    ZelPrintf(ZelSysApp::Instance(),
              "<warning>Mesh [%s]: embedded geometry of level %d is damaged (%s); the level was left empty.\n",
              mesh.Name.c_str(), nLevel, pReason);
}

// The cursor is on the form's element; returns to the level's element.
void ReadForm(ZelMasterXMLInterface& xml, SMeshAsset& mesh, int nLevel, int nFloats, bool bQuads)
{
    SMeshLod& lod = mesh.Lods[nLevel];
    const int nVertices = xml.ReadAttributeInt("NumVertices", 0);
    const int nIndices = xml.ReadAttributeInt("NumIndices", 0);
    const int nQuadIndices = bQuads ? xml.ReadAttributeInt("NumQuadIndices", 0) : 0;
    const char* pDamage = nullptr;
    if (nVertices < 0 || nIndices < 0 || nQuadIndices < 0)
        pDamage = "a negative count";
    // Vertices without triangles, or triangles without vertices, count as an empty level and not
    // as damage.
    const bool bFaces = nVertices > 0 && nIndices > 0;
    if (pDamage == nullptr && bFaces)
    {
        if (!DecodeVertices(xml, nVertices, nFloats, lod.Vertices))
            pDamage = "vertices do not decode";
        else if (!DecodeIndices(xml, "Indices", nIndices, lod.Indices))
            pDamage = "triangle indices do not decode";
    }
    // Quads are decoded even when the level has no triangles. If no vertices were decoded, the
    // range check below then fails on the first quad index, so such a level is reported as
    // damaged.
    if (pDamage == nullptr && nQuadIndices > 0 && !DecodeIndices(xml, "QuadIndices", nQuadIndices, lod.QuadIndices))
        pDamage = "quad indices do not decode";
    if (pDamage == nullptr)
        pDamage = CheckFaces(lod.Indices, 3, lod.Vertices.size());
    if (pDamage == nullptr)
        pDamage = CheckFaces(lod.QuadIndices, 4, lod.Vertices.size());
    if (pDamage == nullptr && !bFaces)
    {
        // A level without triangles holds nothing; above level 0 its boxes are not read.
        EmptyLevel(lod);
        // Level 0 carries on without vertices: ComputeBox yields the inverted box, and the stored
        // boxes and scale are still read.
        if (nLevel > 0)
        {
            xml.ToParent();
            return;
        }
    }
    if (pDamage != nullptr)
    {
        // Arrays decoded before the damage was found are dropped too, so a level is never left
        // half filled.
        EmptyLevel(lod);
        ReportDamage(mesh, nLevel, pDamage);
        EmptyBox(lod.Extents);
        EmptyBox(lod.OrigExtents);
        xml.ToParent();
        return;
    }
    ComputeBox(lod, lod.Extents);
    // Copied before the stored Extents are read, so that a missing or invalid OrigExtents falls
    // back to the box of the vertices and not to the stored Extents.
    std::copy(lod.Extents, lod.Extents + 6, lod.OrigExtents);
    ReadBox(xml, "Extents", lod.Extents);
    ReadBox(xml, "OrigExtents", lod.OrigExtents);
    lod.OrigScale = xml.ReadFloat("OrigScale", 1.0f);
    xml.ToParent();
}
} // namespace

void WriteEmbeddedMeshLod(ZelMasterXMLInterface& xml, const SMeshAsset& mesh, int nLevel)
{
    const SMeshLod& lod = mesh.Lods[nLevel];
    // No child is written here, so a later read finds no form and leaves the level as it was.
    if (!mesh.Embedded || lod.Vertices.empty() || lod.Indices.empty())
        return;
    xml.AddChild(kV7);
    xml.WriteAttributeInt("NumVertices", static_cast<int>(lod.Vertices.size()));
    xml.WriteAttributeInt("NumIndices", static_cast<int>(lod.Indices.size()));
    xml.WriteAttributeInt("NumQuadIndices", static_cast<int>(lod.QuadIndices.size()));
    xml.WriteBinary("Vertices", lod.Vertices.data(), static_cast<int>(lod.Vertices.size() * sizeof(SMeshVertex)));
    xml.WriteBinary("Indices", lod.Indices.data(), static_cast<int>(lod.Indices.size() * sizeof(uint32_t)));
    // The count of 0 written above tells the reader not to look for this block.
    if (!lod.QuadIndices.empty())
    {
        xml.WriteBinary("QuadIndices", lod.QuadIndices.data(),
                        static_cast<int>(lod.QuadIndices.size() * sizeof(uint32_t)));
    }
    xml.WriteBinary("Extents", lod.Extents, static_cast<int>(sizeof(lod.Extents)));
    xml.WriteBinary("OrigExtents", lod.OrigExtents, static_cast<int>(sizeof(lod.OrigExtents)));
    xml.WriteFloat("OrigScale", lod.OrigScale);
    xml.ToParent();
}

void ReadEmbeddedMeshLod(ZelMasterXMLInterface& xml, SMeshAsset& mesh, int nLevel)
{
    // The newest form wins when several are present. A damaged one does not fall back to an older
    // form beside it.
    if (xml.ToChild(kV7))
        ReadForm(xml, mesh, nLevel, kFloatsV7, true);
    else if (xml.ToChild(kV6))
        ReadForm(xml, mesh, nLevel, kFloatsV6, false);
    else if (xml.ToChild(kOldest))
        ReadForm(xml, mesh, nLevel, kFloatsOldest, false);
}

/*
 * Writes a skin's triangles as raw geometry in two forms: text columns in an XML tree, and
 * fixed-size little-endian records in a binary file. Both writers first run CompactTriangles,
 * which drops unusable triangles and renumbers the vertices still in use, and then work on those
 * copies. They share one set of buffers behind a mutex, so exports run one after another, though
 * the columns or records within one may be filled in parallel by OpenMP. An atomic flag makes the
 * text writer succeed without writing while a geometry file export is active.
 */
#include "node/NodeSkinRawExport.h"

#include "GcvtText.h"
#include "node/NodeSkin.h"

#include "ZelMasterXMLInterface.h"
#include "HostConsole.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

namespace
{
// Significant digits of every float in the text form.
constexpr int kTextDigits = 7;
// Below this squared cross-product length a triangle spans no area.
constexpr float kDegenerateArea2 = 1e-9f;

// The text columns are the raw tree's vertex components without the two
// lightmap coordinates, with the unwrapped U offset after the bone id.
constexpr int kUOffsetComponent = -1;
// Turns a text column into its raw component. Columns from the lightmap pair on move up by two
// because the text leaves that pair out; after the inserted U offset column the shift shrinks to
// one. So column 30, the bone id, is component 32, and the column right after the U offset is
// component 33.
constexpr int ColumnComponent(int nColumn)
{
    if (nColumn < RAW_LIGHTMAP_TEXCOORD_U)
        return nColumn;
    if (nColumn < NodeSkinRawExport::kUOffsetColumn)
        return nColumn + 2;
    if (nColumn == NodeSkinRawExport::kUOffsetColumn)
        return kUOffsetComponent;
    return nColumn + 1;
}

constexpr int kBoneIdColumn = 30;
// Checks both shifts at compile time, one before the U offset column and one after it, so a change
// to the component list can't silently put values under wrong names.
static_assert(ColumnComponent(kBoneIdColumn) == RAW_BONE_ID &&
                  ColumnComponent(NodeSkinRawExport::kExtendedColumns - 1) == RAW_VERTEX_COMPONENT_COUNT - 1,
              "the text columns follow the raw tree's vertex components");

// Program-wide working storage of the exports, made on first use.
struct ExportStorage
{
    // Guards all the buffers below. A writer holds it from before compaction until its output is
    // done.
    std::mutex m_mutex;
    // One string per column, so that threads filling different columns never touch the same
    // string.
    std::array<std::string, NodeSkinRawExport::kExtendedColumns> m_astrColumns;
    std::string m_strIndices;
    std::vector<unsigned char> m_vBuffer;
};

ExportStorage& Storage()
{
    // A function-local static is initialised once even when several threads arrive here together.
    static ExportStorage s_storage;
    return s_storage;
}

std::atomic<bool> g_bGeometryFileExport(false);

// The file's bone numbering starts one below the skin's; 32-bit wrap-around
// keeps the most negative id defined.
std::int32_t FileBoneId(std::int32_t nBoneId)
{
    // Bone 5 is written as 4 and bone 0 as -1. In signed arithmetic the lowest value minus one
    // would be undefined; unsigned, it wraps to the highest.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(nBoneId) - 1u);
}

// The float value of text column nColumn (every column but the bone id).
float ColumnValue(int nColumn, const NodeSkinVertex& v, const NodeSkinVertexExtra& e, const float* pAnchor,
                  bool bRelative)
{
    // The vertex is read as a flat float array, so the offsets below depend on the member order of
    // NodeSkinVertex. FillRecord uses the same offsets: a change of layout has to be made in both.
    const float* f = v.Floats();
    switch (nColumn)
    {
    case 0: case 1: case 2:
        return pAnchor[nColumn];
    case 3: case 4: case 5:
        // Both cases give an offset from the anchor: with the anchor at 10, an absolute 12 is
        // written as 2, while a relative skin already stores 2.
        return bRelative ? f[nColumn - 3] : f[nColumn - 3] - pAnchor[nColumn - 3];
    case 6: case 7: case 8:
        return bRelative ? f[18 + nColumn - 6] : f[18 + nColumn - 6] - pAnchor[nColumn - 6];
    case 9: case 10: case 11:
        return f[32 + nColumn - 9];
    case 12: case 13: case 14:
        return f[8 + nColumn - 12];
    case 15: case 16: case 17:
        return f[11 + nColumn - 15];
    case 18: case 19:
        return f[4 + nColumn - 18];
    case 20: case 21:
        return f[14 + nColumn - 20];
    case 22: case 23: case 24: case 25:
        return f[24 + nColumn - 22];
    case 26:
        return f[6];
    case 27:
        return f[7];
    case 28:
        return f[31];
    case 29:
        return f[3];
    case 31:
        return e.m_afBaseUSpan[0];
    case 32: case 33: case 34:
        return f[21 + nColumn - 32];
    case 35: case 36:
        return f[16 + nColumn - 35];
    // Column 30 would end here; the caller writes the bone id as an integer and never asks for it.
    default:
        return 0.0f;
    }
}

void AppendInt(std::string& str, long long n)
{
    // Room for any 64-bit value: the longest takes 20 characters with its sign, so to_chars can't
    // run out of space and its error code needs no check.
    char ac[24];
    const std::to_chars_result r = std::to_chars(ac, ac + sizeof(ac), n);
    str.append(ac, r.ptr);
}

void PutU32(unsigned char* p, std::uint32_t u)
{
    // Shifting fixes the byte order as lowest first whatever the machine's own: 0x01020304 is
    // stored as 04 03 02 01.
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
}

std::uint32_t FloatBits(float f)
{
    std::uint32_t u;
    // Copying the bytes is the defined way to read a float's bits; a pointer cast would break the
    // aliasing rules. 1.0f gives 0x3F800000.
    std::memcpy(&u, &f, sizeof(u));
    return u;
}
} // namespace

const char* NodeSkinRawExport::ColumnName(int nColumn)
{
    if (nColumn < 0 || nColumn >= kExtendedColumns)
        return nullptr;
    const int nComponent = ColumnComponent(nColumn);
    return nComponent == kUOffsetComponent ? kRawUOffsetName
                                           : RawVertexComponentName(static_cast<std::size_t>(nComponent));
}

// Numbers the vertices in the order in which kept triangles first use them. Indices 7 2 9 and 9 2
// 4 become 0 1 2 and 2 1 3, and the vertices are copied in the order 7, 2, 9, 4. vIndexMap holds
// the new number of each old vertex, or kUnmapped where no kept triangle uses it. Earlier contents
// of the output vectors are discarded.
void NodeSkinRawExport::CompactTriangles(HostConsole& console, const NodeSkin& skin,
                                         std::vector<NodeSkinVertex>& vVertices,
                                         std::vector<NodeSkinVertexExtra>& vExtras,
                                         std::vector<std::uint32_t>& vTriangles, std::vector<std::uint32_t>& vQuads,
                                         std::vector<std::uint32_t>& vIndexMap)
{
    const std::uint32_t uiVertices = skin.GetVertices() != nullptr ? skin.GetVertexCount() : 0;
    const std::uint32_t uiIndices = skin.GetIndices() != nullptr ? skin.GetIndexCount() : 0;
    vVertices.clear();
    vExtras.clear();
    vTriangles.clear();
    vQuads.clear();
    vVertices.reserve(uiVertices);
    vExtras.reserve(uiVertices);
    vTriangles.reserve(uiIndices);
    vQuads.reserve(skin.GetQuadIndexCount());
    vIndexMap.assign(uiVertices, kUnmapped);

    const NodeSkinVertex* pVertices = skin.GetVertices();
    const NodeSkinVertexExtra* pExtras = skin.GetExtras();
    const std::uint32_t* pIndices = skin.GetIndices();
    std::uint32_t uiBadTriangles = 0;
    for (std::uint32_t t = 0; t + 3 <= uiIndices; t += 3)
    {
        const std::uint32_t aui[3] = {pIndices[t], pIndices[t + 1], pIndices[t + 2]};
        // All three indices are checked before a position is read, and a bad triangle is dropped
        // whole, so none of its vertices get mapped.
        if (aui[0] >= uiVertices || aui[1] >= uiVertices || aui[2] >= uiVertices)
        {
            ++uiBadTriangles;
            continue;
        }
        const ZelVector3 p0 = ZelVector3::Load(pVertices[aui[0]].m_afPosition);
        const ZelVector3 p1 = ZelVector3::Load(pVertices[aui[1]].m_afPosition);
        const ZelVector3 p2 = ZelVector3::Load(pVertices[aui[2]].m_afPosition);
        // The squared length is four times the squared area. Legs of 0.01 and 0.01 give 1e-8 and
        // stay; legs of 0.01 and 0.001 give 1e-10 and go. The negated test also drops triangles
        // with NaN positions.
        if (!(LengthSquared(Cross(p0 - p1, p0 - p2)) > kDegenerateArea2))
            continue;
        for (std::uint32_t uiIndex : aui)
        {
            std::uint32_t& uiMapped = vIndexMap[uiIndex];
            if (uiMapped == kUnmapped)
            {
                uiMapped = static_cast<std::uint32_t>(vVertices.size());
                vVertices.push_back(pVertices[uiIndex]);
                vExtras.push_back(pExtras[uiIndex]);
            }
            vTriangles.push_back(uiMapped);
        }
    }
    if (uiBadTriangles > 0)
        ZelPrintf(&console,
                  "<error>[INTERNAL ERROR] %u skin triangles refer past the %u vertices; they were not exported.\n",
                  uiBadTriangles, uiVertices);
}

bool NodeSkinRawExport::WriteRawText(HostConsole& console, const NodeSkin& skin, ZelMasterXMLInterface& xml,
                                     bool bRelative, bool bExtended)
{
    // Skipping counts as success, so callers need not treat an active geometry file export as an
    // error.
    if (IsGeometryFileExportActive())
        return true;

    ExportStorage& storage = Storage();
    std::lock_guard<std::mutex> lock(storage.m_mutex);

    std::vector<NodeSkinVertex> vVertices;
    std::vector<NodeSkinVertexExtra> vExtras;
    std::vector<std::uint32_t> vTriangles;
    std::vector<std::uint32_t> vQuads;
    std::vector<std::uint32_t> vIndexMap;
    CompactTriangles(console, skin, vVertices, vExtras, vTriangles, vQuads, vIndexMap);

    if (!xml.AddChild("Vertices"))
    {
        ZelPrintf(&console, "<error> The raw geometry text could not be written.\n");
        return false;
    }
    bool bOk = xml.WriteAttributeInt("Count", static_cast<int>(vVertices.size()));

    const float afAnchor[3] = {skin.GetAnchor().x, skin.GetAnchor().y, skin.GetAnchor().z};
    const int nColumns = bExtended ? kExtendedColumns : kPlainColumns;
    const std::size_t uiCount = vVertices.size();
    std::string* pColumns = storage.m_astrColumns.data();
    const NodeSkinVertex* pVertices = vVertices.data();
    const NodeSkinVertexExtra* pExtras = vExtras.data();
#pragma omp parallel for schedule(static)
    // Only the formatting runs in parallel. The XML tree has a single cursor, so the columns are
    // written afterwards, one by one and in order.
    for (int c = 0; c < nColumns; ++c)
    {
        std::string& str = pColumns[c];
        str.clear();
        // A relative export has no U offset column; its string stays empty and the writing loop
        // below passes over it.
        if (c == kUOffsetColumn && bRelative)
            continue;
        for (std::size_t i = 0; i < uiCount; ++i)
        {
            if (c == kBoneIdColumn)
                AppendInt(str, FileBoneId(pExtras[i].m_nBoneId));
            else
                AppendGcvtText(str, ColumnValue(c, pVertices[i], pExtras[i], afAnchor, bRelative), kTextDigits);
            str += ' ';
        }
    }

    for (int c = 0; c < nColumns; ++c)
    {
        std::string& str = pColumns[c];
        // The write stands before && bOk, so that a failed column does not keep the later ones
        // from being written.
        if (!(c == kUOffsetColumn && bRelative))
            bOk = xml.WriteString(ColumnName(c), str) && bOk;
        str.clear();
    }
    xml.ToParent();

    if (!vTriangles.empty())
    {
        std::string& str = storage.m_strIndices;
        str.clear();
        // Compaction numbers the vertices without gaps and keeps only used ones, so this ends as
        // the vertex count minus one.
        std::uint32_t uiMax = 0;
        for (std::uint32_t ui : vTriangles)
        {
            AppendInt(str, ui);
            str += ' ';
            if (ui > uiMax)
                uiMax = ui;
        }
        bOk = xml.WriteString("Indices", str) && bOk;
        str.clear();
        // The element just written is the cursor's last child (an earlier
        // piece under the same parent may have its own "Indices").
        bool bOnIndices = false;
        if (xml.ToFirstChild())
        {
            while (xml.ToNextSibling())
            {
            }
            // The name is checked before the attributes are added, so that they can't land on some
            // other element; a mismatch makes the export fail.
            bOnIndices = xml.GetCurrentName() == "Indices";
            if (bOnIndices)
            {
                bOk = xml.WriteAttributeInt("Count", static_cast<int>(vTriangles.size())) && bOk;
                bOk = xml.WriteAttributeInt("Max", static_cast<int>(uiMax)) && bOk;
            }
            xml.ToParent();
        }
        bOk = bOk && bOnIndices;
    }

    if (!bOk)
        ZelPrintf(&console, "<error> The raw geometry text could not be written.\n");
    return bOk;
}

// Lays out one vertex as kRecordValues 32-bit values. Unlike the text columns, the record keeps
// the two lightmap coordinates (22 and 23) and adds the growth velocity (39 to 41).
void NodeSkinRawExport::FillRecord(unsigned char* pOut, const NodeSkinVertex& vertex,
                                   const NodeSkinVertexExtra& extra, const float* pAnchor, bool bRelative)
{
    const float* f = vertex.Floats();
    // Starts at zero because not every slot is assigned: 38 never is, and 36 and 37 only in an
    // absolute export.
    std::uint32_t au[kRecordValues] = {};
    for (int k = 0; k < 3; ++k)
    {
        au[k] = FloatBits(pAnchor[k]);
        au[3 + k] = FloatBits(bRelative ? f[k] : f[k] - pAnchor[k]);
        au[6 + k] = FloatBits(bRelative ? f[18 + k] : f[18 + k] - pAnchor[k]);
        au[9 + k] = FloatBits(f[32 + k]);
        au[12 + k] = FloatBits(f[8 + k]);
        au[15 + k] = FloatBits(f[11 + k]);
        au[33 + k] = FloatBits(f[21 + k]);
        au[39 + k] = FloatBits(extra.m_afGrowthVelocity[k]);
    }
    au[18] = FloatBits(f[4]);
    au[19] = FloatBits(f[5]);
    au[20] = FloatBits(f[14]);
    au[21] = FloatBits(f[15]);
    au[22] = FloatBits(extra.m_afUnwrappedUv[0]);
    au[23] = FloatBits(extra.m_afUnwrappedUv[1]);
    for (int k = 0; k < 4; ++k)
        au[24 + k] = FloatBits(f[24 + k]);
    au[28] = FloatBits(f[6]);
    au[29] = FloatBits(f[7]);
    au[30] = FloatBits(f[31]);
    // The bone id is stored as an integer among the floats. It comes before f[3] here, while the
    // text has those two the other way round.
    au[31] = static_cast<std::uint32_t>(FileBoneId(extra.m_nBoneId));
    au[32] = FloatBits(f[3]);
    if (!bRelative)
    {
        au[36] = FloatBits(f[16]);
        au[37] = FloatBits(f[17]);
    }
    // au[38] is reserved and stays 0.
    au[42] = FloatBits(extra.m_afBaseUSpan[0]);
    for (std::size_t k = 0; k < kRecordValues; ++k)
        PutU32(pOut + 4 * k, au[k]);
}

bool NodeSkinRawExport::WriteRawGeometry(HostConsole& console, const NodeSkin& skin, std::FILE* pFile, bool bRelative)
{
    if (pFile == nullptr)
    {
        ZelPrintf(&console, "<error> The raw geometry file is not open.\n");
        return false;
    }

    ExportStorage& storage = Storage();
    // Held until the file is written, since the shared buffer is in use up to the last line.
    std::lock_guard<std::mutex> lock(storage.m_mutex);

    std::vector<NodeSkinVertex> vVertices;
    std::vector<NodeSkinVertexExtra> vExtras;
    std::vector<std::uint32_t> vTriangles;
    std::vector<std::uint32_t> vQuads;
    std::vector<std::uint32_t> vIndexMap;
    CompactTriangles(console, skin, vVertices, vExtras, vTriangles, vQuads, vIndexMap);

    // Vertex count, records, index count, indices, quad count.
    const std::size_t uiVertices = vVertices.size();
    const std::size_t uiIndices = vTriangles.size();
    // The three 4s are the vertex, index and quad counts. The pointer steps below must add up to
    // exactly this size.
    const std::size_t uiBytes = 4 + uiVertices * kRecordBytes + 4 + 4 * uiIndices + 4;
    std::vector<unsigned char>& vBuffer = storage.m_vBuffer;
    try
    {
        // The whole output is built in memory first, so running out of memory here leaves the file
        // untouched.
        vBuffer.resize(uiBytes);
    }
    catch (const std::bad_alloc&)
    {
        ZelPrintf(&console, "<error> Out of memory for the raw geometry of %zu vertices.\n", uiVertices);
        return false;
    }

    unsigned char* p = vBuffer.data();
    PutU32(p, static_cast<std::uint32_t>(uiVertices));
    unsigned char* pRecords = p + 4;
    const float afAnchor[3] = {skin.GetAnchor().x, skin.GetAnchor().y, skin.GetAnchor().z};
    const std::ptrdiff_t nVertices = static_cast<std::ptrdiff_t>(uiVertices);
    const NodeSkinVertex* pVertices = vVertices.data();
    const NodeSkinVertexExtra* pExtras = vExtras.data();
#pragma omp parallel for schedule(static) if (nVertices > 1024)
    // Each pass writes only its own kRecordBytes slice, so the threads need no lock. Up to 1024
    // vertices the loop stays on one thread.
    for (std::ptrdiff_t i = 0; i < nVertices; ++i)
        FillRecord(pRecords + static_cast<std::size_t>(i) * kRecordBytes, pVertices[i], pExtras[i], afAnchor,
                   bRelative);
    p = pRecords + uiVertices * kRecordBytes;
    PutU32(p, static_cast<std::uint32_t>(uiIndices));
    p += 4;
    for (std::uint32_t ui : vTriangles)
    {
        PutU32(p, ui);
        p += 4;
    }
    // The quad count is zero, and no quad indices follow it.
    PutU32(p, 0);

    // On a short write part of the data may already be in the file; the caller learns of it only
    // through the false result.
    if (std::fwrite(vBuffer.data(), 1, uiBytes, pFile) != uiBytes)
    {
        ZelPrintf(&console, "<error> The raw geometry file could not be written.\n");
        return false;
    }
    return true;
}

// The flag holds for the whole program, not for one skin or thread, and stays set until it is
// cleared here.
void NodeSkinRawExport::SetGeometryFileExportActive(bool bActive)
{
    g_bGeometryFileExport.store(bActive);
}

bool NodeSkinRawExport::IsGeometryFileExportActive()
{
    return g_bGeometryFileExport.load();
}

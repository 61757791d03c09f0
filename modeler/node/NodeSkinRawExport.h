#pragma once

#include "Formats/RawTreeSchema.h"
#include "node/NodeSkinVertex.h"
#include "node/NodeSkinVertexExtra.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

class HostConsole;
class NodeSkin;
class ZelMasterXMLInterface;

// The raw export of a node skin: a compacted copy of its triangles and
// vertices, written either as one text column per vertex attribute inside an
// XML document or as 172-byte vertex records of the raw LOD geometry file.
// The owner of a piece writes its kind tag, material and names itself, and
// hands in the console its faults are reported to.
//
// The column strings and the record buffer are program-wide working storage;
// exports are serialised by one lock, so they never overlap.
class NodeSkinRawExport
{
public:
    static constexpr std::size_t kRecordValues = kRawLodVertexValues;
    static constexpr std::size_t kRecordBytes = kRawLodVertexBytes;
    static constexpr int kPlainColumns = 33;
    static constexpr int kExtendedColumns = 37;
    // The "UOffset" column, left out when positions are relative.
    static constexpr int kUOffsetColumn = 31;
    // An index-map slot of a vertex that no kept triangle uses (yet).
    static constexpr std::uint32_t kUnmapped = 0xFFFFFFFFu;

    // Element name of text column nColumn (0..36), or null.
    static const char* ColumnName(int nColumn);

    // The compacted copy both writers use. Triangles whose corners span no
    // area (squared cross product of two edges at most 1e-9) and triangles
    // with an index past the vertex count (reported) are dropped; output
    // vertices come in order of first use, and vIndexMap (resized to the
    // skin's vertex count) tells each skin vertex's output number or
    // kUnmapped. The quad output is only reserved and stays empty. Every
    // output is replaced.
    static void CompactTriangles(HostConsole& console, const NodeSkin& skin,
                                 std::vector<NodeSkinVertex>& vVertices, std::vector<NodeSkinVertexExtra>& vExtras,
                                 std::vector<std::uint32_t>& vTriangles, std::vector<std::uint32_t>& vQuads,
                                 std::vector<std::uint32_t>& vIndexMap);

    // Writes an element "Vertices" (attribute "Count") with the 33 (or, with
    // bExtended, 37) columns under the cursor, then "Indices" (attributes
    // "Count" and "Max") when any triangle is left. With bRelative the
    // positions are written as stored and "UOffset" is left out; otherwise
    // the anchor is subtracted. Nothing is written while the raw geometry
    // file is being exported (true). False, reported, when the document
    // refuses the elements.
    static bool WriteRawText(HostConsole& console, const NodeSkin& skin, ZelMasterXMLInterface& xml, bool bRelative,
                             bool bExtended);

    // Appends the geometry block (vertex count, records, triangle index
    // count, indices, quad count 0; every number little-endian) to the open
    // file. False, reported, when the file is missing or a write fails.
    static bool WriteRawGeometry(HostConsole& console, const NodeSkin& skin, std::FILE* pFile, bool bRelative);

    // The one vertex record of vertex/extra, little-endian, into pOut
    // (kRecordBytes bytes).
    static void FillRecord(unsigned char* pOut, const NodeSkinVertex& vertex, const NodeSkinVertexExtra& extra,
                           const float* pAnchor, bool bRelative);

    // The main window's flag while it writes the raw LOD geometry file;
    // WriteRawText writes nothing meanwhile.
    static void SetGeometryFileExportActive(bool bActive);
    static bool IsGeometryFileExportActive();
};

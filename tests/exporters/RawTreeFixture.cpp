/*
 * Builds raw tree test data in memory and writes it out as XML text or as binary LOD files.
 * MakeRawGeometry produces a geometry with predictable values, which either RawGeometryXml turns
 * into text or CRawLodFileBuilder::Block into bytes, so both forms can carry the same content. The
 * XML helpers nest: geometry into LOD, and LODs or materials into a body that RawTreeXml wraps in
 * the root element. The builder appends to one byte buffer and returns itself, so the order of the
 * chained calls is the order of the file.
 */
#include "RawTreeFixture.h"

#include "ExporterUtilities.h"

#include <cstring>
#include <fstream>

namespace
{
// The value of one 32-bit field of a vertex, as text.
std::string FieldText(const SRawVertex& vertex, const SRawVertexComponent& component)
{
    // The field is found by its byte offset and copied with memcpy, which reads the bits as the
    // right type without aliasing trouble.
    const unsigned char* pField = reinterpret_cast<const unsigned char*>(&vertex) + component.m_nOffset;
    if (component.m_bInteger)
    {
        int32_t nValue = 0;
        std::memcpy(&nValue, pField, sizeof(nValue));
        return FormatString("%d ", nValue);
    }
    float fValue = 0.0f;
    std::memcpy(&fValue, pField, sizeof(fValue));
    // Nine significant digits are enough to get the identical float back from the text. The
    // trailing space separates it from the next value.
    return FormatString("%.9g ", static_cast<double>(fValue));
}

std::string IndexListXml(const char* strElement, const std::vector<uint32_t>& vIndices)
{
    std::string strText = FormatString("<%s Count=\"%zu\">", strElement, vIndices.size());
    for (const uint32_t uiIndex : vIndices)
        strText += FormatString("%u ", uiIndex);
    return strText + FormatString("</%s>", strElement);
}
} // namespace

// Writes the low byte first whatever the host order: 0x01020304 becomes 04 03 02 01.
CRawLodFileBuilder& CRawLodFileBuilder::UInt32(uint32_t uiValue)
{
    for (int nByte = 0; nByte < 4; ++nByte)
        m_vBytes.push_back(static_cast<unsigned char>(uiValue >> (8 * nByte)));
    return *this;
}

// The cast keeps the two's complement bits, so -1 is written as four FF bytes.
CRawLodFileBuilder& CRawLodFileBuilder::Int32(int32_t nValue)
{
    return UInt32(static_cast<uint32_t>(nValue));
}

CRawLodFileBuilder& CRawLodFileBuilder::Bytes(const void* pData, size_t nBytes)
{
    const unsigned char* pBytes = static_cast<const unsigned char*>(pData);
    m_vBytes.insert(m_vBytes.end(), pBytes, pBytes + nBytes);
    return *this;
}

// A length in bytes comes first and no terminator follows, so an empty string is just four zero
// bytes.
CRawLodFileBuilder& CRawLodFileBuilder::String(const std::string& strText)
{
    UInt32(static_cast<uint32_t>(strText.size()));
    return Bytes(strText.data(), strText.size());
}

// Writes the kind word, material ID and three names, then vertices, triangle indices and quad
// indices, each list after its element count. Counts are elements, not bytes.
CRawLodFileBuilder& CRawLodFileBuilder::Block(const VerdaxionExporter::SGeometry& geometry)
{
    String(RawGeometryKindWord(geometry.m_nKind)).Int32(geometry.m_nMaterialID);
    String(geometry.m_strGenerator).String(geometry.m_strNode).String(geometry.m_strParentNode);
    // Host floats are little-endian like the file (the reader asserts it).
    UInt32(static_cast<uint32_t>(geometry.m_vVertices.size()));
    // Vertices are copied as they lie in memory, so the layout of SRawVertex has to match the file
    // field by field.
    Bytes(geometry.m_vVertices.data(), geometry.m_vVertices.size() * sizeof(SRawVertex));
    UInt32(static_cast<uint32_t>(geometry.m_vIndices.size()));
    Bytes(geometry.m_vIndices.data(), geometry.m_vIndices.size() * sizeof(uint32_t));
    UInt32(static_cast<uint32_t>(geometry.m_vQuadIndices.size()));
    return Bytes(geometry.m_vQuadIndices.data(), geometry.m_vQuadIndices.size() * sizeof(uint32_t));
}

// If the file can't be opened, the stream is already in a failed state, the write does nothing and
// the result is false.
bool CRawLodFileBuilder::WriteTo(const std::string& strPath) const
{
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(m_vBytes.data()), static_cast<std::streamsize>(m_vBytes.size()));
    return static_cast<bool>(file);
}

// Field f of vertex v gets v + f/64, for example 2.25 for field 16 of vertex 2. Steps of 1/64 are
// exact in a float, so tests can compare without a tolerance. Quad indices stay empty.
VerdaxionExporter::SGeometry MakeRawGeometry(ERawGeometryKind eKind, int32_t nMaterialID, uint32_t nVertices)
{
    VerdaxionExporter::SGeometry geometry;
    geometry.m_nKind = eKind;
    geometry.m_nMaterialID = nMaterialID;
    geometry.m_strGenerator = "Generator";
    geometry.m_strNode = "Node";
    geometry.m_strParentNode = "Parent";
    geometry.m_vVertices.resize(nVertices);
    for (uint32_t uiVertex = 0; uiVertex < nVertices; ++uiVertex)
    {
        // Treats the vertex as a run of 32-bit fields, which holds only while SRawVertex consists
        // of nothing else.
        float* pFields = reinterpret_cast<float*>(&geometry.m_vVertices[uiVertex]);
        for (size_t nField = 0; nField < RAW_VERTEX_FIELD_COUNT; ++nField)
            pFields[nField] = static_cast<float>(uiVertex) + static_cast<float>(nField) / 64.0f;
        // Must come after the loop, which has put the bits of a float into this integer field.
        geometry.m_vVertices[uiVertex].m_nBoneID = static_cast<int32_t>(uiVertex);
    }
    // A triangle fan around vertex 0: four vertices give (0, 1, 2) and (0, 2, 3). Adding 1 on the
    // left avoids nVertices - 1, which would wrap around for 0; fewer than three vertices give no
    // indices.
    for (uint32_t uiCorner = 1; uiCorner + 1 < nVertices; ++uiCorner)
        geometry.m_vIndices.insert(geometry.m_vIndices.end(), {0u, uiCorner, uiCorner + 1});
    return geometry;
}

// Vertices are stored by component: one element holds that component for all vertices before the
// next one starts. Names are inserted without escaping, so they must not contain XML special
// characters.
std::string RawGeometryXml(const VerdaxionExporter::SGeometry& geometry)
{
    std::string strText = FormatString(
        "<Geometry Type=\"%s\" Generator=\"%s\" Node=\"%s\" ParentNode=\"%s\" MaterialID=\"%d\">",
        RawGeometryKindWord(geometry.m_nKind), geometry.m_strGenerator.c_str(), geometry.m_strNode.c_str(),
        geometry.m_strParentNode.c_str(), geometry.m_nMaterialID);
    strText += FormatString("<Vertices Count=\"%zu\">", geometry.m_vVertices.size());
    for (const SRawVertexComponent& component : RawVertexComponents())
    {
        strText += FormatString("<%s>", component.m_strElement);
        for (const SRawVertex& vertex : geometry.m_vVertices)
            strText += FieldText(vertex, component);
        strText += FormatString("</%s>", component.m_strElement);
    }
    strText += "</Vertices>";
    strText += IndexListXml("Indices", geometry.m_vIndices);
    strText += IndexListXml("QuadIndices", geometry.m_vQuadIndices);
    return strText + "</Geometry>";
}

// Returns a bare Lod element; the caller adds the surrounding Lods, which lets it combine several
// levels.
std::string RawLodXml(int nLevel, const std::vector<VerdaxionExporter::SGeometry>& vGeometries)
{
    std::string strText = FormatString("<Lod Level=\"%d\"><Geometries>", nLevel);
    for (const VerdaxionExporter::SGeometry& geometry : vGeometries)
        strText += RawGeometryXml(geometry);
    return strText + "</Geometries></Lod>";
}

// IDs are written as given, duplicates and negative ones included, and each name is derived from
// its ID, so 5 becomes Material5.
std::string RawMaterialsXml(const std::vector<int32_t>& vIDs)
{
    std::string strText = FormatString("<Materials Count=\"%zu\">", vIDs.size());
    for (const int32_t nID : vIDs)
        strText += FormatString("<Material ID=\"%d\" Name=\"Material%d\"/>", nID, nID);
    return strText + "</Materials>";
}

std::string RawTreeXml(const std::string& strBody, const std::string& strRootAttributes)
{
    return "<?xml version=\"1.0\"?>\n<VerdaxionRaw" + (strRootAttributes.empty() ? "" : " " + strRootAttributes) +
           ">" + strBody + "</VerdaxionRaw>\n";
}

// Binary mode keeps line ends as they are in strText on every platform.
bool WriteTextFile(const std::string& strPath, const std::string& strText)
{
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    file << strText;
    return static_cast<bool>(file);
}

std::string CRawTreeFolder::Path(const std::string& strName) const
{
    return m_folder.path().toStdString() + "/" + strName;
}

// Returns the full path, ready to be loaded, or an empty string if writing failed.
std::string CRawTreeFolder::WriteXml(const std::string& strName, const std::string& strXml) const
{
    const std::string strPath = Path(strName);
    return WriteTextFile(strPath, strXml) ? strPath : std::string();
}

bool CRawTreeFolder::WriteLod(const std::string& strBase, int nLevel, const CRawLodFileBuilder& builder) const
{
    // Base "tree" and level 1 give tree_LOD1.bin in the same folder as the XML.
    return builder.WriteTo(Path(FormatString("%s_LOD%d.bin", strBase.c_str(), nLevel)));
}

#pragma once

#include "raw/RawGeometry.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Builds raw tree files for the exporter's tests and benchmarks: the XML
// form with inline geometry and LOD geometry files beside it. Numbers are
// written with '.' whatever the locale, floats with 9 significant digits so
// that they read back exactly.

// The bytes of a LOD geometry file, little-endian, appended piece by piece.
class CRawLodFileBuilder
{
public:
    CRawLodFileBuilder& UInt32(uint32_t uiValue);
    CRawLodFileBuilder& Int32(int32_t nValue);
    CRawLodFileBuilder& Bytes(const void* pData, size_t nBytes);
    // A 32-bit length and the text's bytes.
    CRawLodFileBuilder& String(const std::string& strText);
    // A whole block of the geometry: its kind's tag, MaterialID, Generator,
    // Node, ParentNode, the vertices, the indices and the quad indices.
    CRawLodFileBuilder& Block(const VerdaxionExporter::SGeometry& geometry);

    const std::vector<unsigned char>& Data() const { return m_vBytes; }
    bool WriteTo(const std::string& strPath) const;

private:
    std::vector<unsigned char> m_vBytes;
};

// A geometry item of the kind with nVertices vertices whose fields are all
// set (field k of vertex i is i + k / 64, BoneID i) and a fan of triangles
// over them.
VerdaxionExporter::SGeometry MakeRawGeometry(ERawGeometryKind eKind, int32_t nMaterialID, uint32_t nVertices);

// A "Geometry" element with every attribute and vertex component of the
// item, as the Compiler writes it.
std::string RawGeometryXml(const VerdaxionExporter::SGeometry& geometry);
// A "Lod" element of the level with the items as its "Geometries".
std::string RawLodXml(int nLevel, const std::vector<VerdaxionExporter::SGeometry>& vGeometries);
// A "Materials" element with one plain material per ID.
std::string RawMaterialsXml(const std::vector<int32_t>& vIDs);
// A whole raw tree document around the body.
std::string RawTreeXml(const std::string& strBody, const std::string& strRootAttributes = std::string());

bool WriteTextFile(const std::string& strPath, const std::string& strText);

// A fresh folder for one test's raw tree files, removed afterwards.
class CRawTreeFolder
{
public:
    bool IsValid() const { return m_folder.isValid(); }
    // The path of the file name in the folder.
    std::string Path(const std::string& strName) const;
    // Writes the text as the file name; its path, empty when it failed.
    std::string WriteXml(const std::string& strName, const std::string& strXml) const;
    // Writes the LOD geometry file strBase + "_LOD" + nLevel + ".bin".
    bool WriteLod(const std::string& strBase, int nLevel, const CRawLodFileBuilder& builder) const;

private:
    QTemporaryDir m_folder;
};

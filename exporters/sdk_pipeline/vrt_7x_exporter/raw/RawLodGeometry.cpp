#include "run/ExporterConsole.h"
#include "ExporterFiles.h"
#include "raw/RawLodFile.h"
#include "raw/RawTree.h"
#include "raw/RawTreeReader.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cstdint>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "LOD geometry files are read in place as little-endian");

namespace
{
// Room each geometry list gets before a file is read, when the file can
// hold that many blocks.
const size_t RESERVED_ITEMS = 1000;
// The shortest block that makes an item: the tag "Cap", the material ID,
// three empty strings and three zero counts.
const int64_t LEAST_BLOCK_BYTES = 4 + 3 + 4 + 3 * 4 + 3 * 4;

// The path of the LOD geometry file of level nLevel beside strPath.
QString LodFilePath(const QString& strFolder, const QString& strBase, int nLevel)
{
    return strFolder + QLatin1Char('/') + strBase + QLatin1String(kRawLodFileInfix) + QString::number(nLevel) +
           QLatin1String(kRawLodFileExtension);
}

// Reads a count of entries and then the entries into vList.
template <typename T>
bool ReadList(CRawLodFile& file, std::vector<T>& vList)
{
    uint32_t uiCount = 0;
    if (!file.ReadCount(static_cast<int64_t>(sizeof(T)), uiCount))
        return false;
    if (uiCount == 0)
        return true;
    vList.resize(uiCount);
    return file.ReadBytes(vList.data(), static_cast<int64_t>(uiCount) * static_cast<int64_t>(sizeof(T)));
}

// The block after its kind tag; false when the file ends inside it.
bool ReadBlock(CRawLodFile& file, const RawMaterialIndexMap& mapIndices, VerdaxionExporter::SGeometry& geometry)
{
    if (!file.ReadInt32(geometry.m_nMaterialID))
        return false;
    geometry.m_uiMaterialIndex = RawMaterialIndex(mapIndices, geometry.m_nMaterialID);
    return ReadRawString(file, geometry.m_strGenerator) && ReadRawString(file, geometry.m_strNode) &&
           ReadRawString(file, geometry.m_strParentNode) && ReadList(file, geometry.m_vVertices) &&
           ReadList(file, geometry.m_vIndices) && ReadList(file, geometry.m_vQuadIndices);
}
} // namespace

bool SRawTree::LoadRawLodFiles(const std::string& strPath)
{
    const QFileInfo info(QString::fromStdString(strPath));
    const QString strFolder = info.absolutePath();
    const QString strBase = StripExtension(info.fileName(), '.');

    int nFiles = 0;
    while (nFiles <= RAW_LOD_LIMIT && FileExists(LodFilePath(strFolder, strBase, nFiles)))
        ++nFiles;
    if (static_cast<size_t>(nFiles) > m_aLods.size())
        m_aLods.resize(static_cast<size_t>(nFiles));
    for (int nLevel = 0; nLevel < nFiles; ++nLevel)
        if (!LoadRawLodGeometry(LodFilePath(strFolder, strBase, nLevel).toStdString(), nLevel))
            return false;
    return true;
}

bool SRawTree::LoadRawLodGeometry(const std::string& strPath, int nLevel)
{
    if (nLevel < 0 || static_cast<size_t>(nLevel) >= m_aLods.size())
        return false;
    CRawLodFile file;
    if (!file.Open(strPath))
    {
        PrintConsoleLine("<error> LOD geometry file [%s] is damaged at byte %lld\n", strPath.c_str(), 0LL);
        return false;
    }

    RawMaterialIndexMap mapIndices;
    for (size_t nMaterial = 0; nMaterial < m_vMaterials.size(); ++nMaterial)
        mapIndices[m_vMaterials[nMaterial].m_nID] = static_cast<uint32_t>(nMaterial);

    // A small file gets no room for blocks it cannot hold: a reservation
    // sized for large trees is most of the work of loading a small one.
    const size_t nReserved = std::min<size_t>(RESERVED_ITEMS, static_cast<size_t>(file.Remaining() / LEAST_BLOCK_BYTES));
    SRawLod& lod = m_aLods[static_cast<size_t>(nLevel)];
    for (const ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
    {
        std::vector<VerdaxionExporter::SGeometry>& vList = *lod.GeometryList(eKind);
        vList.clear();
        vList.reserve(nReserved);
    }

    std::string strTag;
    while (!file.AtEnd())
    {
        bool bIntact = ReadRawString(file, strTag);
        const ERawGeometryKind eKind = RawGeometryKindOf(strTag);
        if (bIntact && eKind != RAW_GEOMETRY_NONE)
        {
            std::vector<VerdaxionExporter::SGeometry>& vList = *lod.GeometryList(eKind);
            vList.emplace_back();
            vList.back().m_nKind = eKind;
            bIntact = ReadBlock(file, mapIndices, vList.back());
        }
        if (!bIntact)
        {
            PrintConsoleLine("<error> LOD geometry file [%s] is damaged at byte %lld\n", strPath.c_str(),
                             static_cast<long long>(file.FailedAt()));
            return false;
        }
    }
    m_bLoaded = true;
    return true;
}

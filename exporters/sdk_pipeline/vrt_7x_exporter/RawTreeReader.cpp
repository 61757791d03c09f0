/*
 * Loads a raw tree XML file into an SRawTree, all or nothing. LoadRawTreeXml parses the file into
 * a DOM, then runs the section readers in turn over its root. They share one CRawXmlLoad, which
 * carries the material index map forward and remembers a fault. Materials must come before the
 * levels of detail, because geometries and spines turn their material IDs into indices through
 * that map. After the XML come the separate level files and a geometry check, and a failure at any
 * stage leaves the tree cleared.
 */
#include "RawTreeReader.h"

#include "ExporterConsole.h"
#include "ExporterUtilities.h"
#include "RawGeometryCheck.h"
#include "RawTree.h"
#include "RawXmlValues.h"

#include <QDomDocument>
#include <QDomElement>
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace
{
// Gives a null element when there is no such child, so callers test isNull() before reading from
// it.
QDomElement Child(const QDomElement& element, const char* strName)
{
    return element.firstChildElement(QString::fromLatin1(strName));
}

QString Name(const char* strName)
{
    return QString::fromLatin1(strName);
}

// Each element named strName below parent, in document order.
template <typename Visit>
void ForEachChild(const QDomElement& parent, const char* strName, Visit visit)
{
    // Only direct children are visited. The visitor has no way to stop the walk, so visitors that
    // must give up after a fault test load.Failed() themselves.
    const QString strChild = Name(strName);
    for (QDomElement child = parent.firstChildElement(strChild); !child.isNull();
         child = child.nextSiblingElement(strChild))
        visit(child);
}

// Parses the whole file; false when it cannot be read or is not XML. The
// bytes come through a C++ stream: a Qt file object would tie Qt's thread
// data to the export run's worker threads.
bool ParseFile(const std::string& strPath, QDomDocument& document, int64_t& nFileBytes)
{
    std::ifstream file(strPath, std::ios::binary);
    if (!file)
        return false;
    const std::string strBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return false;
    nFileBytes = static_cast<int64_t>(strBytes.size());
    // fromRawData wraps the bytes without copying them, so strBytes must stay alive and unchanged
    // until setContent has returned.
    return document.setContent(QByteArray::fromRawData(strBytes.data(), static_cast<qsizetype>(strBytes.size())));
}

// Fills the vertex array one component at a time: each child element holds one component's values
// for all vertices, and the stride of sizeof(SRawVertex) spreads them across the array.
void ReadGeometryVertices(const QDomElement& vertices, VerdaxionExporter::SGeometry& geometry, CRawXmlLoad& load)
{
    int nCount = 0;
    if (!load.ReadCount(vertices, nCount) || nCount == 0)
        return;
    geometry.m_vVertices.resize(static_cast<size_t>(nCount));
    // Component offsets are counted in bytes, so the base pointer has to be a byte pointer.
    unsigned char* pFirst = reinterpret_cast<unsigned char*>(geometry.m_vVertices.data());
    for (const SRawVertexComponent& component : RawVertexComponents())
    {
        const QDomElement values = Child(vertices, component.m_strElement);
        // A component the file leaves out keeps the default that resize gave each vertex.
        if (values.isNull())
            continue;
        if (component.m_bInteger)
            ParseIntArray(values.text(), reinterpret_cast<int*>(pFirst + component.m_nOffset), sizeof(SRawVertex),
                          nCount);
        else
            ParseFloatArray(values.text(), reinterpret_cast<float*>(pFirst + component.m_nOffset),
                            sizeof(SRawVertex), nCount);
    }
}

// Leaves the list untouched when the element is missing, its count is refused or the count is
// zero.
void ReadIndexList(const QDomElement& element, std::vector<uint32_t>& vIndices, CRawXmlLoad& load)
{
    int nCount = 0;
    if (element.isNull() || !load.ReadCount(element, nCount) || nCount == 0)
        return;
    // Sized and zeroed first because the parser writes through a raw pointer; a slot it does not
    // reach stays 0. Signed values go into unsigned storage, so a parsed -1 would read back as
    // 4294967295.
    vIndices.assign(static_cast<size_t>(nCount), 0u);
    ParseIntArray(element.text(), reinterpret_cast<int*>(vIndices.data()), sizeof(uint32_t), nCount);
}
} // namespace

// Replaces the whole object with a default one, which also drops m_bLoaded.
void SRawTree::Clear()
{
    *this = SRawTree();
}

bool SRawTree::LoadRawTreeXml(const std::string& strPath)
{
    Clear();

    QDomDocument document;
    int64_t nFileBytes = 0;
    bool bResult = ParseFile(strPath, document, nFileBytes);
    const QDomElement root = document.documentElement();
    // After a failed parse bResult is already false, so the root's tag name no longer matters.
    bResult = bResult && root.tagName() == QLatin1String("VerdaxionRaw");

    if (bResult)
    {
        ReadBoolAttribute(root, QStringLiteral("UsedAsGrass"), m_bUsedAsGrass);
        const QDomElement bounds = Child(root, "Bounds");
        if (!bounds.isNull())
        {
            ReadVec3Element(bounds, QStringLiteral("Min"), m_afBoundsMin);
            ReadVec3Element(bounds, QStringLiteral("Max"), m_afBoundsMax);
        }
        const QDomElement userData = Child(root, "UserData");
        // Attribute names are built from the index: Data0 fills m_astrUserData[0], Data1 the next,
        // and so on.
        if (!userData.isNull())
            for (int nData = 0; nData < RAW_USER_DATA_COUNT; ++nData)
                ReadStringAttribute(userData, QStringLiteral("Data%1").arg(nData), m_astrUserData[nData]);

        CRawXmlLoad load(nFileBytes);
        ReadRawMaterials(root, *this, load);
        // Each later section is skipped once one has failed, which keeps the first fault as the
        // one reported.
        if (!load.Failed())
            ReadRawLods(root, *this, load);
        if (!load.Failed())
            ReadRawCollisionObjects(root, *this, load);
        if (!load.Failed())
            ReadRawBillboards(root, *this, load);
        // Takes no load object and so cannot report a fault. It runs even after one, and the Clear
        // below then discards what it read.
        ReadRawWind(root, m_sWind);
        if (load.Failed())
        {
            PrintConsoleLine("<error> Raw tree file [%s] is damaged: %s\n", strPath.c_str(), load.Fault().c_str());
            bResult = false;
        }
    }

    // The order matters: level files are loaded only after the XML succeeded, and the geometry
    // check runs only once both have filled the tree.
    bResult = bResult && LoadRawLodFiles(strPath) && CheckRawGeometry(*this, strPath);
    if (!bResult)
        Clear();
    // Set after Clear, which would otherwise reset it.
    m_bLoaded = bResult;
    return bResult;
}

void ReadRawLods(const QDomElement& root, SRawTree& tree, CRawXmlLoad& load)
{
    const QDomElement lods = Child(root, "Lods");
    if (lods.isNull())
        return;
    ReadBoolAttribute(lods, QStringLiteral("LodEnabled"), tree.m_bLodEnabled);
    ReadFloatAttribute(lods, QStringLiteral("Near"), tree.m_fNear);
    ReadFloatAttribute(lods, QStringLiteral("Far"), tree.m_fFar);

    int nCount = 0;
    ReadIntAttribute(lods, QStringLiteral("Count"), nCount);
    // Checked before the resize so that a huge declared count cannot trigger a huge allocation.
    if (nCount > RAW_LOD_LIMIT)
    {
        load.Fail(FormatText("\"Lods\" declares %d levels", nCount));
        return;
    }
    // The count only presizes the list, and a negative one is taken as zero.
    tree.m_aLods.resize(static_cast<size_t>(std::max(nCount, 0)));

    ForEachChild(lods, "Lod", [&](const QDomElement& lodElement) {
        if (load.Failed())
            return;
        int nLevel = 0;
        ReadIntAttribute(lodElement, QStringLiteral("Level"), nLevel);
        if (nLevel < 0)
            return;
        if (nLevel > RAW_LOD_LIMIT)
        {
            load.Fail(FormatText("\"Lod\" names level %d", nLevel));
            return;
        }
        // Levels may come in any order and go past the declared count. With Count 2 and a Level of
        // 4 the list grows to 5, and level 3 stays default unless another element fills it.
        if (static_cast<size_t>(nLevel) >= tree.m_aLods.size())
            tree.m_aLods.resize(static_cast<size_t>(nLevel) + 1);
        // The reference is taken after the resize, which may move the list. Two elements naming
        // the same level add to the same entry, since the three readers append.
        SRawLod& lod = tree.m_aLods[static_cast<size_t>(nLevel)];
        ReadRawGeometries(lodElement, lod, load);
        ReadRawBones(lodElement, lod, load);
        ReadRawSpines(lodElement, lod, load);
    });
}

void ReadRawGeometries(const QDomElement& lodElement, SRawLod& lod, CRawXmlLoad& load)
{
    const QDomElement geometries = Child(lodElement, "Geometries");
    if (geometries.isNull())
        return;
    ForEachChild(geometries, "Geometry", [&](const QDomElement& element) {
        std::string strType;
        ReadStringAttribute(element, QStringLiteral("Type"), strType);
        std::vector<VerdaxionExporter::SGeometry>* pList = lod.GeometryList(RawGeometryKindOf(strType));
        // A type without a list in this level is skipped without a fault.
        if (pList == nullptr || load.Failed())
            return;
        // The geometry is built in place, so its large arrays need no copy. The reference stays
        // good because nothing else is added to the list before the visitor ends.
        pList->emplace_back();
        VerdaxionExporter::SGeometry& geometry = pList->back();
        geometry.m_nKind = RawGeometryKindOf(strType);
        ReadStringAttribute(element, QStringLiteral("Generator"), geometry.m_strGenerator);
        ReadStringAttribute(element, QStringLiteral("Node"), geometry.m_strNode);
        ReadStringAttribute(element, QStringLiteral("ParentNode"), geometry.m_strParentNode);
        ReadIntAttribute(element, QStringLiteral("MaterialID"), geometry.m_nMaterialID);
        geometry.m_uiMaterialIndex = RawMaterialIndex(load.m_mapMaterialIndices, geometry.m_nMaterialID);
        ReadIndexList(Child(element, "Indices"), geometry.m_vIndices, load);
        ReadIndexList(Child(element, "QuadIndices"), geometry.m_vQuadIndices, load);
        const QDomElement vertices = Child(element, "Vertices");
        if (!vertices.isNull())
            ReadGeometryVertices(vertices, geometry, load);
    });
}

void ReadRawBones(const QDomElement& lodElement, SRawLod& lod, CRawXmlLoad& load)
{
    const QDomElement bones = Child(lodElement, "Bones");
    int nCount = 0;
    if (bones.isNull() || !load.ReadCount(bones, nCount))
        return;
    // The count only reserves room; the number of bones stored follows the Bone elements found.
    lod.m_vBones.reserve(lod.m_vBones.size() + static_cast<size_t>(nCount));
    ForEachChild(bones, "Bone", [&](const QDomElement& element) {
        SRawBone bone;
        ReadIntAttribute(element, QStringLiteral("ID"), bone.m_nID);
        ReadIntAttribute(element, QStringLiteral("ParentID"), bone.m_nParentID);
        ReadStringAttribute(element, QStringLiteral("Generator"), bone.m_strGenerator);
        ReadStringAttribute(element, QStringLiteral("Node"), bone.m_strNode);
        ReadFloatAttribute(element, QStringLiteral("Radius"), bone.m_fRadius);
        ReadFloatAttribute(element, QStringLiteral("Mass"), bone.m_fMass);
        ReadFloatAttribute(element, QStringLiteral("MassWithChildren"), bone.m_fMassWithChildren);
        ReadBoolAttribute(element, QStringLiteral("Breakable"), bone.m_bBreakable);
        ReadVec3Element(element, QStringLiteral("Start"), bone.m_afStart);
        ReadVec3Element(element, QStringLiteral("End"), bone.m_afEnd);
        lod.m_vBones.push_back(std::move(bone));
    });
}

void ReadRawSpines(const QDomElement& lodElement, SRawLod& lod, CRawXmlLoad& load)
{
    const QDomElement spines = Child(lodElement, "Spines");
    int nCount = 0;
    if (spines.isNull() || !load.ReadCount(spines, nCount))
        return;
    lod.m_vSpines.reserve(lod.m_vSpines.size() + static_cast<size_t>(nCount));
    ForEachChild(spines, "Spine", [&](const QDomElement& element) {
        if (load.Failed())
            return;
        SRawSpine spine;
        ReadIntAttribute(element, QStringLiteral("ID"), spine.m_nID);
        ReadIntAttribute(element, QStringLiteral("ParentID"), spine.m_nParentID);
        ReadStringAttribute(element, QStringLiteral("Generator"), spine.m_strGenerator);
        ReadStringAttribute(element, QStringLiteral("Node"), spine.m_strNode);
        ReadIntAttribute(element, QStringLiteral("MaterialID"), spine.m_nMaterialID);
        spine.m_uiMaterialIndex = RawMaterialIndex(load.m_mapMaterialIndices, spine.m_nMaterialID);
        const QDomElement vertices = Child(element, "Vertices");
        int nVertices = 0;
        if (!vertices.isNull() && load.ReadCount(vertices, nVertices) && nVertices > 0)
        {
            spine.m_vVertices.resize(static_cast<size_t>(nVertices));
            // Treats the vertices as one run of floats. Element n of RAW_SPINE_VERTEX_ELEMENTS
            // starts at float n of the first vertex and steps by a whole vertex, so that table
            // must follow the field order of SRawSpineVertex, with one float per entry.
            float* pFirst = &spine.m_vVertices[0].m_afPosition[0];
            for (size_t nField = 0; nField < sizeof(RAW_SPINE_VERTEX_ELEMENTS) / sizeof(const char*); ++nField)
            {
                const QDomElement values = Child(vertices, RAW_SPINE_VERTEX_ELEMENTS[nField]);
                if (!values.isNull())
                    ParseFloatArray(values.text(), pFirst + nField, sizeof(SRawSpineVertex), nVertices);
            }
        }
        lod.m_vSpines.push_back(std::move(spine));
    });
}

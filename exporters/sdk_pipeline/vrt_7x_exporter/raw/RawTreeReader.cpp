/*
 * Loads a raw tree from its XML file into an SRawTree. LoadRawTreeXml resets the record, has
 * ParseFile read and parse the file, and passes the root element to one reader per section; the
 * LOD files and the geometry check follow. The section readers share a CRawXmlLoad, which limits
 * declared counts and maps material IDs, while numbers that cannot be read go to a
 * CRawNumberFaults collector. A failure at any stage leaves the record at its defaults, so a
 * caller does not see a half-loaded tree.
 */
#include "raw/RawTreeReader.h"

#include "run/ExporterConsole.h"
#include "ExporterUtilities.h"
#include "HugePageAdvice.h"
#include "raw/RawGeometryCheck.h"
#include "raw/RawNumberFaults.h"
#include "raw/RawTree.h"
#include "raw/RawXmlValues.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace
{
// Returns a null handle when there is no such child. It tests false, and callers check it where an
// absent element needs its own path.
pugi::xml_node Child(const pugi::xml_node& element, const char* strName)
{
    return element.child(strName);
}

// Each element named strName below parent, in document order.
template <typename Visit>
void ForEachChild(const pugi::xml_node& parent, const char* strName, Visit visit)
{
    for (pugi::xml_node child = parent.child(strName); child; child = child.next_sibling(strName))
        visit(child);
}

// The room comes from malloc or aligned_alloc, so it must go back through free; the default
// deleter of unique_ptr would use delete.
struct FreeBytes
{
    void operator()(char* pBytes) const { std::free(pBytes); }
};
using FileText = std::unique_ptr<char, FreeBytes>;

// Room for a file's bytes; a large file's room starts on a huge page, so
// that all of it can take huge pages.
FileText AllocateFileText(size_t nBytes)
{
    // malloc may return null for zero bytes, which the caller would take for a failure, so at
    // least one byte is requested.
    if (nBytes < 4 * kHugePageBytes)
        return FileText(static_cast<char*>(std::malloc(nBytes > 0 ? nBytes : 1)));
    // Rounds up to whole huge pages, as aligned_alloc expects a size that is a multiple of the
    // alignment. With pages of 2 MiB, 9 MiB becomes 10 MiB.
    const size_t nRounded = (nBytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    char* pBytes = static_cast<char*>(std::aligned_alloc(kHugePageBytes, nRounded));
    AdviseHugePages(pBytes, nRounded);
    return FileText(pBytes);
}

// Parses the whole file; false, with the reason, when it cannot be read or
// is not XML. The document parses the file's bytes where they lie in text,
// which must outlive it, so a load holds about the file's size. The bytes
// come through a C++ stream: a Qt file object would tie Qt's thread data to
// the export run's worker threads.
bool ParseFile(const std::string& strPath, FileText& text, pugi::xml_document& document, int64_t& nFileBytes,
               std::string& strReason)
{
    struct stat info;
    if (stat(strPath.c_str(), &info) != 0)
    {
        strReason = FormatText("it cannot be opened (%s)", std::strerror(errno));
        return false;
    }
    // Folders are turned away before the open, because a stream may open one without an error and
    // the fault would show only later with a less clear reason.
    if (S_ISDIR(info.st_mode))
    {
        strReason = "it is a folder, not a file";
        return false;
    }
    // Opened at its end, so that tellg gives the size; seekg then returns to the start for the
    // read.
    std::ifstream file(strPath, std::ios::binary | std::ios::ate);
    if (!file)
    {
        strReason = FormatText("it cannot be opened (%s)", std::strerror(errno));
        return false;
    }
    const std::streamoff nSize = file.tellg();
    if (nSize < 0 || !file.seekg(0))
    {
        strReason = "it cannot be read";
        return false;
    }
    if (nSize == 0)
    {
        strReason = "it is empty";
        return false;
    }
    const size_t nBytes = static_cast<size_t>(nSize);
    text = AllocateFileText(nBytes);
    // A read that delivers fewer bytes than asked sets the stream's fail state, so a file that
    // shrank since its size was taken is refused.
    if (!text || !file.read(text.get(), static_cast<std::streamsize>(nBytes)))
    {
        strReason = "it cannot be read";
        return false;
    }
    // This size later becomes the bound that CRawXmlLoad puts on declared counts.
    nFileBytes = static_cast<int64_t>(nBytes);
    // Parsing in place writes into the buffer, and the names and values of the document point into
    // it. The length is passed, so the bytes need no terminator.
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(text.get(), nBytes);
    if (parsed.status != pugi::status_ok)
    {
        strReason = FormatText("it is not well-formed XML (%s at byte %lld)", parsed.description(),
                               static_cast<long long>(parsed.offset));
        return false;
    }
    return true;
}

void ReadGeometryVertices(const pugi::xml_node& vertices, VerdaxionExporter::SGeometry& geometry, CRawXmlLoad& load)
{
    int nCount = 0;
    if (!load.ReadListCount(vertices, nCount) || nCount == 0)
        return;
    // The order matters: reserve obtains the memory without touching it, the advice is given while
    // its pages are still unused, and resize then writes the default vertices. The resize stays
    // within the capacity, so the advised block is not replaced.
    geometry.m_vVertices.reserve(static_cast<size_t>(nCount));
    AdviseHugePages(geometry.m_vVertices.data(), static_cast<size_t>(nCount) * sizeof(SRawVertex));
    geometry.m_vVertices.resize(static_cast<size_t>(nCount));
    unsigned char* pFirst = reinterpret_cast<unsigned char*>(geometry.m_vVertices.data());
    // Each pass fills one component of all vertices: value k lands at the component's offset plus
    // k * sizeof(SRawVertex). A component without an element keeps the defaults that resize wrote.
    for (const SRawVertexComponent& component : RawVertexComponents())
    {
        const pugi::xml_node values = Child(vertices, component.m_strElement);
        if (!values)
            continue;
        if (component.m_bInteger)
            ReadIntText(values, reinterpret_cast<int*>(pFirst + component.m_nOffset), sizeof(SRawVertex),
                          nCount);
        else
            ReadFloatText(values, reinterpret_cast<float*>(pFirst + component.m_nOffset),
                            sizeof(SRawVertex), nCount);
    }
}

void ReadIndexList(const pugi::xml_node& element, std::vector<uint32_t>& vIndices, CRawXmlLoad& load)
{
    int nCount = 0;
    if (!element || !load.ReadListCount(element, nCount) || nCount == 0)
        return;
    vIndices.reserve(static_cast<size_t>(nCount));
    AdviseHugePages(vIndices.data(), static_cast<size_t>(nCount) * sizeof(uint32_t));
    // Fills the list with zeros first, so entries that the text does not supply stay 0. The
    // capacity reserved above is reused.
    vIndices.assign(static_cast<size_t>(nCount), 0u);
    ReadIntText(element, reinterpret_cast<int*>(vIndices.data()), sizeof(uint32_t), nCount);
}
} // namespace

void SRawTree::Clear()
{
    *this = SRawTree();
}

bool SRawTree::LoadRawTreeXml(const std::string& strPath, std::string* pReason)
{
    // Values absent from the file leave their targets alone, so whatever an earlier load left
    // behind must go first.
    Clear();

    // Declared before the document, so that it is destroyed after it: the document's strings lie
    // in this buffer.
    FileText text;
    pugi::xml_document document;
    int64_t nFileBytes = 0;
    std::string strReason;
    bool bResult = ParseFile(strPath, text, document, nFileBytes, strReason);
    const pugi::xml_node root = document.document_element();
    if (bResult && std::strcmp(root.name(), RawTreeElement::kRoot) != 0)
    {
        strReason = FormatText("its root element is \"%.64s\", not \"%s\"", root.name(), RawTreeElement::kRoot);
        bResult = false;
    }

    if (bResult)
    {
        // Must exist before the first value is read, as faults noted without a collector are lost.
        // It covers this block only, not the LOD files loaded below.
        CRawNumberFaults numbers;
        ReadBoolAttribute(root, "UsedAsGrass", m_bUsedAsGrass);
        const pugi::xml_node bounds = Child(root, RawTreeElement::kBounds);
        if (bounds)
        {
            ReadVec3Element(bounds, RawTreeElement::kMin, m_afBoundsMin);
            ReadVec3Element(bounds, RawTreeElement::kMax, m_afBoundsMax);
        }
        const pugi::xml_node userData = Child(root, RawTreeElement::kUserData);
        if (userData)
            for (int nData = 0; nData < RAW_USER_DATA_COUNT; ++nData)
                ReadStringAttribute(userData, (kRawUserDataPrefix + std::to_string(nData)).c_str(), m_astrUserData[nData]);

        CRawXmlLoad load(nFileBytes);
        // Materials come first, because geometries and spines look up their MaterialID in the
        // load's map, which starts out empty.
        ReadRawMaterials(root, *this, load);
        // A refused count stops the sections that take the load. A number fault does not; it is
        // looked at once all sections have been read.
        if (!load.Failed())
            ReadRawLods(root, *this, load);
        if (!load.Failed())
            ReadRawCollisionObjects(root, *this, load);
        if (!load.Failed())
            ReadRawBillboards(root, *this, load);
        ReadRawWind(root, m_sWind);
        if (load.Failed() || numbers.Failed())
        {
            // When both kinds of fault occurred, the refused count is the one reported.
            const std::string& strFault = load.Failed() ? load.Fault() : numbers.Fault();
            PrintConsoleLine("<error> Raw tree file [%s] is damaged: %s\n", strPath.c_str(), strFault.c_str());
            bResult = false;
        }
    }

    // The geometry check comes last, so that it sees the levels as the LOD files have left them.
    // Each step runs only if the ones before it succeeded.
    bResult = bResult && LoadRawLodFiles(strPath) && CheckRawGeometry(*this, strPath);
    if (!bResult)
    {
        Clear();
        // What is damaged was reported on its own line.
        if (pReason != nullptr)
            *pReason = strReason.empty() ? std::string("its content is damaged") : strReason;
    }
    // Set after Clear, which would reset it.
    m_bLoaded = bResult;
    return bResult;
}

void ReadRawLods(const pugi::xml_node& root, SRawTree& tree, CRawXmlLoad& load)
{
    const pugi::xml_node lods = Child(root, RawTreeElement::kLods);
    if (!lods)
        return;
    ReadBoolAttribute(lods, "LodEnabled", tree.m_bLodEnabled);
    ReadFloatAttribute(lods, "Near", tree.m_fNear);
    ReadFloatAttribute(lods, "Far", tree.m_fFar);

    int nCount = 0;
    ReadIntAttribute(lods, "Count", nCount);
    // Tested before the resize, so that a damaged count cannot ask for a huge list.
    if (nCount > RAW_LOD_LIMIT)
    {
        load.Fail(FormatText("\"Lods\" declares %d levels", nCount));
        return;
    }
    // A negative count is taken as no levels; the elements below can still add some.
    tree.m_aLods.resize(static_cast<size_t>(std::max(nCount, 0)));

    ForEachChild(lods, RawTreeElement::kLod, [&](const pugi::xml_node& lodElement) {
        // Returning leaves only this one element, so the test is repeated for each to skip the
        // rest after a fault.
        if (load.Failed())
            return;
        int nLevel = 0;
        ReadIntAttribute(lodElement, "Level", nLevel);
        if (nLevel < 0)
            return;
        if (nLevel > RAW_LOD_LIMIT)
        {
            load.Fail(FormatText("\"Lod\" names level %d", nLevel));
            return;
        }
        // Count is only a starting size. With Count 2, an element for level 4 grows the list to 5
        // levels, and levels 2 and 3 stay empty unless another element fills them.
        if (static_cast<size_t>(nLevel) >= tree.m_aLods.size())
            tree.m_aLods.resize(static_cast<size_t>(nLevel) + 1);
        // The reference holds during the three calls, since they get only this level and cannot
        // resize the list. Two elements naming the same level both append to it.
        SRawLod& lod = tree.m_aLods[static_cast<size_t>(nLevel)];
        ReadRawGeometries(lodElement, lod, load);
        ReadRawBones(lodElement, lod, load);
        ReadRawSpines(lodElement, lod, load);
    });
}

void ReadRawGeometries(const pugi::xml_node& lodElement, SRawLod& lod, CRawXmlLoad& load)
{
    const pugi::xml_node geometries = Child(lodElement, RawTreeElement::kGeometries);
    if (!geometries)
        return;
    ForEachChild(geometries, RawTreeElement::kGeometry, [&](const pugi::xml_node& element) {
        std::string strType;
        ReadStringAttribute(element, "Type", strType);
        std::vector<VerdaxionExporter::SGeometry>* pList = lod.GeometryList(RawGeometryKindOf(strType));
        // A Type whose kind has no list in the level is skipped without a fault.
        if (pList == nullptr || load.Failed())
            return;
        pList->emplace_back();
        // Stays valid to the end of the visit, because the next item is appended only by the next
        // visit.
        VerdaxionExporter::SGeometry& geometry = pList->back();
        geometry.m_nKind = RawGeometryKindOf(strType);
        ReadStringAttribute(element, "Generator", geometry.m_strGenerator);
        ReadStringAttribute(element, "Node", geometry.m_strNode);
        ReadStringAttribute(element, "ParentNode", geometry.m_strParentNode);
        ReadIntAttribute(element, "MaterialID", geometry.m_nMaterialID);
        geometry.m_uiMaterialIndex = RawMaterialIndex(load.m_mapMaterialIndices, geometry.m_nMaterialID);
        // An absent list is handled inside ReadIndexList, whereas the vertices need the test
        // below.
        ReadIndexList(Child(element, RawTreeElement::kIndices), geometry.m_vIndices, load);
        ReadIndexList(Child(element, RawTreeElement::kQuadIndices), geometry.m_vQuadIndices, load);
        const pugi::xml_node vertices = Child(element, RawTreeElement::kVertices);
        if (vertices)
            ReadGeometryVertices(vertices, geometry, load);
    });
}

void ReadRawBones(const pugi::xml_node& lodElement, SRawLod& lod, CRawXmlLoad& load)
{
    const pugi::xml_node bones = Child(lodElement, RawTreeElement::kBones);
    int nCount = 0;
    // ReadCount is enough here: the bones are appended as their elements are found, so Count only
    // guides the reserve and takes nothing from the budget that the lists share.
    if (!bones || !load.ReadCount(bones, nCount))
        return;
    lod.m_vBones.reserve(lod.m_vBones.size() + load.EntriesToReserve(nCount, RawTreeElement::kBone));
    ForEachChild(bones, RawTreeElement::kBone, [&](const pugi::xml_node& element) {
        SRawBone bone;
        ReadIntAttribute(element, "ID", bone.m_nID);
        ReadIntAttribute(element, "ParentID", bone.m_nParentID);
        ReadStringAttribute(element, "Generator", bone.m_strGenerator);
        ReadStringAttribute(element, "Node", bone.m_strNode);
        ReadFloatAttribute(element, "Radius", bone.m_fRadius);
        ReadFloatAttribute(element, "Mass", bone.m_fMass);
        ReadFloatAttribute(element, "MassWithChildren", bone.m_fMassWithChildren);
        ReadBoolAttribute(element, "Breakable", bone.m_bBreakable);
        ReadVec3Element(element, RawTreeElement::kStart, bone.m_afStart);
        ReadVec3Element(element, RawTreeElement::kEnd, bone.m_afEnd);
        lod.m_vBones.push_back(std::move(bone));
    });
}

void ReadRawSpines(const pugi::xml_node& lodElement, SRawLod& lod, CRawXmlLoad& load)
{
    const pugi::xml_node spines = Child(lodElement, RawTreeElement::kSpines);
    int nCount = 0;
    if (!spines || !load.ReadCount(spines, nCount))
        return;
    lod.m_vSpines.reserve(lod.m_vSpines.size() + load.EntriesToReserve(nCount, RawTreeElement::kSpine));
    ForEachChild(spines, RawTreeElement::kSpine, [&](const pugi::xml_node& element) {
        if (load.Failed())
            return;
        SRawSpine spine;
        ReadIntAttribute(element, "ID", spine.m_nID);
        ReadIntAttribute(element, "ParentID", spine.m_nParentID);
        ReadStringAttribute(element, "Generator", spine.m_strGenerator);
        ReadStringAttribute(element, "Node", spine.m_strNode);
        ReadIntAttribute(element, "MaterialID", spine.m_nMaterialID);
        spine.m_uiMaterialIndex = RawMaterialIndex(load.m_mapMaterialIndices, spine.m_nMaterialID);
        const pugi::xml_node vertices = Child(element, RawTreeElement::kVertices);
        int nVertices = 0;
        // These vertices are created from the count alone, so it is charged to the shared budget.
        // The test for more than zero also makes element 0 valid below.
        if (vertices && load.ReadListCount(vertices, nVertices) && nVertices > 0)
        {
            spine.m_vVertices.resize(static_cast<size_t>(nVertices));
            // The vertex is addressed as a row of floats: entry nField of
            // RAW_SPINE_VERTEX_ELEMENTS goes to float nField of each vertex. The order of that
            // table and the layout of SRawSpineVertex must therefore change together.
            float* pFirst = &spine.m_vVertices[0].m_afPosition[0];
            for (size_t nField = 0; nField < sizeof(RAW_SPINE_VERTEX_ELEMENTS) / sizeof(const char*); ++nField)
            {
                const pugi::xml_node values = Child(vertices, RAW_SPINE_VERTEX_ELEMENTS[nField]);
                if (values)
                    ReadFloatText(values, pFirst + nField, sizeof(SRawSpineVertex), nVertices);
            }
        }
        lod.m_vSpines.push_back(std::move(spine));
    });
}

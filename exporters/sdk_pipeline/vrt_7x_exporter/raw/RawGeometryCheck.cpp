/*
 * Walks the levels, the kinds in each level and the items in each list, and gets a fault text for
 * each item, where an empty text means intact. The first text that is not empty goes into one
 * console line and ends the walk. Indices are tested before vertex values, so an item with both
 * faults is reported for its indices.
 */
#include "raw/RawGeometryCheck.h"

#include "run/ExporterConsole.h"
#include "raw/RawTree.h"

#include <cmath>
#include <cstring>

namespace
{
// What is wrong with the index list, or empty when nothing is.
std::string IndexFault(const std::vector<uint32_t>& vIndices, size_t nPerPrimitive, const char* strPrimitives,
                       size_t nVertices)
{
    // Seven triangle indices leave a remainder of 1 and are refused. An empty list passes, so an
    // item may have only triangles or only quads.
    if (vIndices.size() % nPerPrimitive != 0)
        return std::to_string(vIndices.size()) + " indices do not make whole " + strPrimitives;
    // Indices count from zero: with 4 vertices, 3 is the last one accepted and 4 is a fault.
    for (const uint32_t uiIndex : vIndices)
        if (uiIndex >= nVertices)
            return "index " + std::to_string(uiIndex) + " names no vertex (it has " + std::to_string(nVertices) +
                   ")";
    return std::string();
}

// The first vertex value that is not finite; LOD geometry files carry raw
// floats, which the XML reader's number check never saw.
std::string VertexFault(const std::vector<SRawVertex>& vVertices)
{
    for (size_t nVertex = 0; nVertex < vVertices.size(); ++nVertex)
    {
        // The component table gives byte offsets, so the vertex is addressed as bytes.
        const unsigned char* pVertex = reinterpret_cast<const unsigned char*>(&vVertices[nVertex]);
        for (const SRawVertexComponent& component : RawVertexComponents())
        {
            // The bits of an integer mean nothing as a float: the default BoneID of -1 has all
            // bits set and would be reported as nan.
            if (component.m_bInteger)
                continue;
            float fValue = 0.0f;
            std::memcpy(&fValue, pVertex + component.m_nOffset, sizeof(fValue));
            if (!std::isfinite(fValue))
                return "\"" + std::string(component.m_strElement) + "\" of vertex " + std::to_string(nVertex) +
                       " is " + (std::isnan(fValue) ? "nan" : (fValue < 0.0f ? "-inf" : "inf"));
        }
    }
    return std::string();
}

std::string GeometryFault(const VerdaxionExporter::SGeometry& geometry)
{
    const size_t nVertices = geometry.m_vVertices.size();
    std::string strFault = IndexFault(geometry.m_vIndices, 3, "triangles", nVertices);
    if (strFault.empty())
        strFault = IndexFault(geometry.m_vQuadIndices, 4, "quads", nVertices);
    if (strFault.empty())
        strFault = VertexFault(geometry.m_vVertices);
    return strFault;
}
} // namespace

bool CheckRawGeometry(const SRawTree& tree, const std::string& strPath)
{
    bool bAnyGeometry = false;
    // GeometryList returns null for an unknown kind; the result can be dereferenced here because
    // RAW_LOD_LIST_ORDER names only kinds that have a list.
    for (size_t nLevel = 0; nLevel < tree.m_aLods.size(); ++nLevel)
        for (const ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
            for (const VerdaxionExporter::SGeometry& geometry : *tree.m_aLods[nLevel].GeometryList(eKind))
            {
                bAnyGeometry = true;
                const std::string strFault = GeometryFault(geometry);
                if (strFault.empty())
                    continue;
                PrintConsoleLine("<error> Raw tree file [%s]: %s geometry of LOD %d (material ID %d) is damaged: %s\n",
                                 strPath.c_str(), RawGeometryKindWord(eKind), static_cast<int>(nLevel),
                                 static_cast<int>(geometry.m_nMaterialID), strFault.c_str());
                return false;
            }

    // A tree without any geometry item passes even when it has no materials.
    if (bAnyGeometry && tree.m_vMaterials.empty())
    {
        PrintConsoleLine("<error> Raw tree file [%s] has geometry but no materials\n", strPath.c_str());
        return false;
    }
    return true;
}

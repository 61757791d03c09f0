#include "raw/RawGeometryCheck.h"

#include "run/ExporterConsole.h"
#include "raw/RawTree.h"

#include <algorithm>

namespace
{
bool IndicesFit(const std::vector<uint32_t>& vIndices, size_t nPerPrimitive, size_t nVertices)
{
    return vIndices.size() % nPerPrimitive == 0 &&
           std::all_of(vIndices.begin(), vIndices.end(), [nVertices](uint32_t uiIndex) { return uiIndex < nVertices; });
}

bool IsSound(const VerdaxionExporter::SGeometry& geometry)
{
    const size_t nVertices = geometry.m_vVertices.size();
    return IndicesFit(geometry.m_vIndices, 3, nVertices) && IndicesFit(geometry.m_vQuadIndices, 4, nVertices);
}
} // namespace

bool CheckRawGeometry(SRawTree& tree, const std::string& strPath)
{
    bool bAnyGeometry = false;
    for (size_t nLevel = 0; nLevel < tree.m_aLods.size(); ++nLevel)
        for (const ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
        {
            std::vector<VerdaxionExporter::SGeometry>& vList = *tree.m_aLods[nLevel].GeometryList(eKind);
            const auto itKeptEnd = std::remove_if(vList.begin(), vList.end(), [&](const auto& geometry) {
                if (IsSound(geometry))
                    return false;
                PrintConsoleLine("<warning> Dropped %s geometry of LOD %d in [%s]: bad indices\n",
                                 RawGeometryKindWord(eKind), static_cast<int>(nLevel), strPath.c_str());
                return true;
            });
            vList.erase(itKeptEnd, vList.end());
            bAnyGeometry = bAnyGeometry || !vList.empty();
        }

    if (bAnyGeometry && tree.m_vMaterials.empty())
    {
        PrintConsoleLine("<error> Raw tree file [%s] has geometry but no materials\n", strPath.c_str());
        return false;
    }
    return true;
}

/*
 * Turns an atlas, its trees and the document's settings into ready-made rows of text. Build fixes
 * the output folder first, because every destination starts with it, then makes a group per tree,
 * collects the names in the texture sets, lists the atlas files and ends with a group per tree for
 * the copied textures. The helpers return their groups by value, so the finished summary holds its
 * own strings and no pointers to the trees.
 */
#include "dialogs/SAtlasSummary.h"

#include "ZelProperty.h"
#include "settings/AtlasTextureKey.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsDocument.h"
#include "settings/CSettingsTree.h"

#include <cstddef>

namespace
{
// GetFileExtension's image roles as the summary asks them.
const int kRoleCopiedImage = 0;
// The diffuse and specular atlas rows both ask with this role; the normal row has its own.
const int kRoleAtlasImage = 1;
const int kRoleAtlasNormal = 3;

// A number without a property reads as empty text, so the callers need no null check.
std::string PropertyText(const CSettingsObject& object, size_t nNumber)
{
    const ZelProperty* pProperty = object.GetPropertyByNumber(nNumber);
    return pProperty != nullptr ? pProperty->GetString() : std::string();
}

// Keeps the order of the list: counts 1200 and 600 give "1200, 600", and an empty list gives an
// empty text.
std::string JoinCounts(const std::vector<size_t>& vCounts)
{
    std::string strText;
    for (size_t i = 0; i < vCounts.size(); ++i)
        strText += (i > 0 ? ", " : "") + std::to_string(vCounts[i]);
    return strText;
}

// Sums the geometry of each LOD over its maps, then joins the sums into one value per row, so the
// number of rows stays the same however many LODs there are. The material count takes only those
// flagged as used.
SSummaryGroup TreeGroup(const CSettingsTree& tree, const std::string& strFolder)
{
    const SCompilerTreeRecord& record = tree.GetRecord();
    size_t nUsed = 0;
    for (const SCompilerMaterial& material : record.m_vMaterials)
        nUsed += material.HasFlag(SCompilerMaterial::kFlagUsed) ? 1 : 0;
    std::vector<size_t> vVertices;
    std::vector<size_t> vTriangles;
    std::vector<size_t> vBones;
    for (const SCompilerLod& lod : record.m_vLods)
    {
        size_t nVertices = 0;
        size_t nTriangles = 0;
        for (int nMap = 0; nMap < SCompilerLod::GEOMETRY_MAP_COUNT; ++nMap)
        {
            // The blended map repeats the branch geometry.
            if (nMap == SCompilerLod::BRANCH_BLENDED)
                continue;
            for (const auto& item : lod.m_amapGeometry[nMap])
            {
                nVertices += item.second.m_vVertices.size();
                // Three indices make a triangle, so 36 indices count as 12.
                nTriangles += item.second.m_vIndices.size() / 3;
            }
        }
        vVertices.push_back(nVertices);
        vTriangles.push_back(nTriangles);
        vBones.push_back(lod.m_vBones.size());
    }
    SSummaryGroup group;
    group.m_strTitle = tree.GetName();
    group.m_vRows = {
        {"Source", PropertyText(tree, CSettingsTree::FILENAME)},
        {"Destination", strFolder + tree.GetName() + ".vrt"},
        {"Materials", std::to_string(nUsed)},
        {"Lods", std::to_string(record.m_vLods.size())},
        {"Vertices", JoinCounts(vVertices)},
        {"Triangles", JoinCounts(vTriangles)},
        {"Bones", JoinCounts(vBones)},
        {"Collision objects", std::to_string(record.m_vCollisionObjects.size())},
    };
    return group;
}

// Layers are the outer loop and materials the inner one, so the rows run layer by layer. A file
// named by two materials is listed twice, and the title is set even when no row follows.
SSummaryGroup CopiedGroup(const CSettingsTree& tree, const std::string& strFolder, const CSettingsTextures& textures)
{
    SSummaryGroup group;
    group.m_strTitle = tree.GetName();
    const std::vector<SCompilerMaterial>& vMaterials = tree.GetRecord().m_vMaterials;
    for (int nLayer = 0; nLayer < SCompilerMaterial::LAYER_COUNT; ++nLayer)
    {
        // The atlas's texture sets hold only the first three layers.
        const bool bDetailLayer =
            nLayer == SCompilerMaterial::LAYER_DETAIL || nLayer == SCompilerMaterial::LAYER_DETAIL_NORMAL;
        const bool bNormalLayer =
            nLayer == SCompilerMaterial::LAYER_NORMAL || nLayer == SCompilerMaterial::LAYER_DETAIL_NORMAL;
        const std::string strExtension =
            textures.GetFileExtension(bNormalLayer ? CSettingsTextures::kRoleNormalMap : kRoleCopiedImage, false);
        for (const SCompilerMaterial& material : vMaterials)
        {
            const std::string& strFile = material.m_astrLayerFiles[nLayer];
            // A row needs a used material with a file in this layer. The copy flag is required
            // too, except for the detail layers, which the atlas sets do not hold and which are
            // therefore listed with or without it.
            if (!material.HasFlag(SCompilerMaterial::kFlagUsed) || strFile.empty() ||
                (!material.HasFlag(SCompilerMaterial::kFlagCopy) && !bDetailLayer))
                continue;
            // The first entry finds no rows yet, so blank lines stand only between entries.
            if (!group.m_vRows.empty())
                group.m_vRows.push_back({"", " ", true});
            group.m_vRows.push_back({"Source", strFile});
            group.m_vRows.push_back({"Destination", strFolder + SAtlasSummary::FileBase(strFile) + "." + strExtension});
        }
    }
    return group;
}
} // namespace

// The folder is cut off first, so a dot in a folder name does not count: "a.b/oak.bark.tga" gives
// "oak.bark" and "a.b/oak" gives "oak".
std::string SAtlasSummary::FileBase(const std::string& strPath)
{
    const size_t nSeparator = strPath.find_last_of("/\\");
    std::string strBase = nSeparator == std::string::npos ? strPath : strPath.substr(nSeparator + 1);
    const size_t nDot = strBase.rfind('.');
    if (nDot != std::string::npos)
        strBase.erase(nDot);
    return strBase;
}

SAtlasSummary SAtlasSummary::Build(const CSettingsAtlas& atlas, CSettingsDocument& document)
{
    SAtlasSummary summary;
    std::string strOutput = PropertyText(document.GetGeneral(), CSettingsGeneral::OUTPUT_DIRECTORY);
    if (strOutput.empty())
        strOutput = "<not set>";
    // No check for a separator at the end: the text shows what the compile uses.
    summary.m_strFolder = strOutput + "/" + atlas.GetName() + "/";

    for (const CSettingsTree* pTree : atlas.GetTrees())
        summary.m_vTrees.push_back(TreeGroup(*pTree, summary.m_strFolder));

    for (const auto& texture : atlas.GetTextureMap())
    {
        // Each layer skips empty and disabled names on its own, so the three lists can differ in
        // length and equal indices need not belong to the same set.
        for (int nInput = 0; nInput < INPUT_COUNT; ++nInput)
        {
            const std::string& strName = texture.first[static_cast<size_t>(nInput)];
            if (!strName.empty() && strName != kDisabledLayerName)
                summary.m_avInputs[nInput].push_back(strName);
        }
    }

    const CSettingsTextures& textures = document.GetTextures();
    const std::string strAtlasBase = summary.m_strFolder + atlas.GetName();
    summary.m_outputs.m_strTitle = "Output";
    summary.m_outputs.m_vRows = {
        {"Diffuse", strAtlasBase + PropertyText(textures, CSettingsTextures::ATLAS_SUFFIX_DIFFUSE) + "." +
                        textures.GetFileExtension(kRoleAtlasImage, false)},
        {"Normal", strAtlasBase + PropertyText(textures, CSettingsTextures::ATLAS_SUFFIX_NORMAL) + "." +
                       textures.GetFileExtension(kRoleAtlasNormal, false)},
        {"Specular/Transmission", strAtlasBase + PropertyText(textures, CSettingsTextures::ATLAS_SUFFIX_SPECULAR) +
                                      "." + textures.GetFileExtension(kRoleAtlasImage, false)},
    };

    for (const CSettingsTree* pTree : atlas.GetTrees())
        summary.m_vCopied.push_back(CopiedGroup(*pTree, summary.m_strFolder, textures));
    return summary;
}

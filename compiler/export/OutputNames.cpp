/*
 * Turns atlas and tree names into output paths and checks that each name can serve as one path
 * component. The path builders only join strings and test nothing, so their results stay below the
 * output folder only for names OutputNameErrors has no complaint about.
 */
#include "export/OutputNames.h"

#include <set>

bool IsSafeOutputName(const std::string& strName)
{
    if (strName.empty() || strName == "." || strName == "..")
        return false;
    return strName.find_first_of("/\\") == std::string::npos;
}

std::string OutputNameErrors(const std::vector<std::string>& vAtlasNames,
                             const std::vector<std::vector<std::string>>& vTreeNames)
{
    std::string strErrors;
    for (size_t nAtlas = 0; nAtlas < vAtlasNames.size(); ++nAtlas)
    {
        const std::string& strAtlas = vAtlasNames[nAtlas];
        if (!IsSafeOutputName(strAtlas))
            strErrors += "<error>The atlas name [" + strAtlas + "] cannot name a folder of the output\n";
        // An atlas without a list in vTreeNames still has its own name checked.
        if (nAtlas >= vTreeNames.size())
            continue;
        // The set starts afresh for each atlas, so two atlases may each hold a tree "Oak". Names
        // compare byte for byte: "Oak" and "oak" count as different here.
        std::set<std::string> seen;
        for (const std::string& strTree : vTreeNames[nAtlas])
        {
            if (!IsSafeOutputName(strTree))
                strErrors += "<error>The tree name [" + strTree + "] in the atlas [" + strAtlas +
                             "] cannot name a file of the output\n";
            else if (!seen.insert(strTree).second)
                strErrors += "<error>The atlas [" + strAtlas + "] holds two trees named [" + strTree + "]\n";
        }
    }
    return strErrors;
}

std::string AtlasOutputFolder(const std::string& strOutputFolder, const std::string& strAtlasName)
{
    // The output folder may be given with its separator.
    const bool bSeparated = !strOutputFolder.empty() && strOutputFolder.back() == '/';
    return strOutputFolder + (bSeparated ? "" : "/") + strAtlasName + "/";
}

std::string RawTreeFilePath(const std::string& strAtlasFolder, const std::string& strTreeName)
{
    return strAtlasFolder + strTreeName + ".xml";
}

std::vector<std::string> AtlasPageFileNames(const std::string& strAtlasName,
                                            const std::vector<std::string>& vLayerSuffixes)
{
    std::vector<std::string> vNames;
    // Each suffix gives four names: atlas "A" with the suffix "_n" yields "A_n.tga", "A_n.dds",
    // "A_Billboards_n.tga" and "A_Billboards_n.dds".
    for (const char* pPage : {"", "_Billboards"})
        for (const std::string& strSuffix : vLayerSuffixes)
            for (const char* pExtension : {".tga", ".dds"})
                vNames.push_back(strAtlasName + pPage + strSuffix + pExtension);
    return vNames;
}

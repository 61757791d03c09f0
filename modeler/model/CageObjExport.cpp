/*
 * Turns the cages below a display object into one OBJ text and stores it. CollectCages finds the
 * nodes, MeshesOf wraps their arrays, WriteText formats them and WriteFile puts the result on
 * disk. The meshes only point into the cage nodes, so the nodes must stay alive and unchanged
 * until WriteText has returned.
 */
#include "model/CageObjExport.h"

#include "ZelDisplayObject.h"
#include "nodes/cage/CageNode.h"

#include <cstdio>
#include <deque>

std::vector<const CCageNode*> CageObjExport::CollectCages(const ZelDisplayObject& root)
{
    std::vector<const CCageNode*> cages;
    // Taking from the front and adding at the back gives the breadth-first order. Visited objects
    // are not recorded, so the walk relies on the child lists forming a tree.
    std::deque<const ZelDisplayObject*> queue{&root};
    while (!queue.empty())
    {
        const ZelDisplayObject* pObject = queue.front();
        queue.pop_front();
        if (const auto* pCage = dynamic_cast<const CCageNode*>(pObject))
            cages.push_back(pCage);
        for (const ZelDisplayObject* pChild : pObject->GetChildren())
            if (pChild != nullptr)
                queue.push_back(pChild);
    }
    return cages;
}

std::vector<CageObjExport::Mesh> CageObjExport::MeshesOf(const std::vector<const CCageNode*>& cages)
{
    std::vector<Mesh> meshes;
    meshes.reserve(cages.size());
    for (const CCageNode* pCage : cages)
        meshes.push_back({&pCage->m_vecCageVertices, &pCage->m_vecCageFaceVertices});
    return meshes;
}

std::string CageObjExport::WriteText(const std::vector<Mesh>& meshes)
{
    std::string strText = "# Wavefront Object File\n# Generated using Verdaxion tools\n\n";
    char acLine[160];
    for (const Mesh& mesh : meshes)
        for (const ZelVector3& v : *mesh.pVertices)
        {
            // %g keeps six significant digits: 1234.5678 is written as 1234.57.
            std::snprintf(acLine, sizeof(acLine), "v %g %g %g\n", static_cast<double>(v.x),
                          static_cast<double>(v.y), static_cast<double>(v.z));
            strText += acLine;
        }
    // OBJ counts vertices from 1 through the whole file. After a first cage of 8 vertices the base
    // is 9, so index 0 of the second cage is written as 9.
    long long nBase = 1;
    for (const Mesh& mesh : meshes)
    {
        const std::vector<int32_t>& quads = *mesh.pQuads;
        // An incomplete quad at the end is left out: 10 indices give two faces.
        for (size_t i = 0; i + 3 < quads.size(); i += 4)
        {
            std::snprintf(acLine, sizeof(acLine), "f %lld %lld %lld %lld\n", quads[i] + nBase, quads[i + 1] + nBase,
                          quads[i + 2] + nBase, quads[i + 3] + nBase);
            strText += acLine;
        }
        nBase += static_cast<long long>(mesh.pVertices->size());
    }
    return strText;
}

std::string CageObjExport::DefaultFileName(const std::string& strModelPath)
{
    // The file's own name first: a dot in a folder name is no extension.
    const size_t nSlash = strModelPath.find_last_of("/\\");
    std::string strName = nSlash == std::string::npos ? strModelPath : strModelPath.substr(nSlash + 1);
    // Without a dot rfind gives npos and the whole name stays. "trees.v2/oak.big.abc" becomes
    // "oak.big_cage.obj", and an empty path gives "_cage.obj".
    return strName.substr(0, strName.rfind('.')) + "_cage.obj";
}

bool CageObjExport::WriteFile(const std::string& strPath, const std::string& strText)
{
    std::FILE* pFile = std::fopen(strPath.c_str(), "w");
    if (pFile == nullptr)
        return false;
    const bool bWritten = std::fwrite(strText.data(), 1, strText.size(), pFile) == strText.size();
    // Closing flushes buffered text, so a full disk may show up only here. fclose stands first in
    // the condition so that the file is closed after a short write too, before it is removed.
    if (std::fclose(pFile) == 0 && bWritten)
        return true;
    std::remove(strPath.c_str());
    return false;
}

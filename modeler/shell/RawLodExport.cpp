#include "shell/RawLodExport.h"

#include "Formats/RawTreeSchema.h"
#include "ZelSysApp.h"
#include "forces/CForceObject.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"

#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
// The level the root node's pass is asked for: the whole tree.
constexpr int kWholeTreeLevel = -1;
} // namespace

std::string RawLodFilePath(const std::string& strRawFile)
{
    const QFileInfo info(QString::fromStdString(strRawFile));
    // The Modeler writes the first level only.
    return (info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1String(kRawLodFileInfix) +
            QLatin1Char('0') + QLatin1String(kRawLodFileExtension))
        .toStdString();
}

bool ExportRawLodFile(CTreeModel& model, const std::string& strRawFile)
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    const std::string strPath = RawLodFilePath(strRawFile);
    std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
    if (pFile == nullptr)
    {
        ZelPrintf(pApp, "<error>The raw geometry file [%s] could not be opened for writing.\n", strPath.c_str());
        return false;
    }

    bool bWritten = true;
    if (CNode* pRoot = model.GetRootNode())
    {
        std::string strText;
        std::vector<uint8_t> vGeometry;
        pRoot->ExportRawGeometry(kWholeTreeLevel, strText, vGeometry);
        bWritten = vGeometry.empty() || std::fwrite(vGeometry.data(), 1, vGeometry.size(), pFile) == vGeometry.size();
    }
    for (CForceObject* pForce : model.GetForces())
    {
        if (!bWritten)
            break;
        // False also for a force that has nothing to write; the stream's
        // error flag tells a failed write.
        pForce->WriteRawGeometry(pFile);
        bWritten = std::ferror(pFile) == 0;
    }
    bWritten = std::fclose(pFile) == 0 && bWritten;
    if (!bWritten)
    {
        std::remove(strPath.c_str());
        ZelPrintf(pApp, "<error>The raw geometry file [%s] could not be written.\n", strPath.c_str());
    }
    return bWritten;
}

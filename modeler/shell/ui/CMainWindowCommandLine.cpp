/*
 * Carries out the steps of a command-line run on a tree document that the supplied callback looks
 * up afresh in each call, so no document pointer is kept between steps. A null document ends a
 * step quietly; otherwise the work goes to the document's model or to the raw LOD export.
 */
#include "shell/ui/CMainWindowCommandLine.h"

#include "document/TreeDocument.h"
#include "model/TreeModel.h"
#include "shell/RawLodExport.h"

CMainWindowCommandLine::CMainWindowCommandLine(std::function<CTreeDocument*()> fnLastOpened)
    : m_fnLastOpened(std::move(fnLastOpened))
{
}

bool CMainWindowCommandLine::ComputeCommandLineTree()
{
    CTreeDocument* pWindow = m_fnLastOpened();
    if (pWindow == nullptr)
        return false;
    CTreeModel& model = pWindow->GetTreeModel();
    const bool bComputed = model.GetCompute().Compute();
    // Runs even when the compute failed; the answer was taken beforehand and tells of the compute
    // alone.
    model.GetRootSettings().ApplyLeafCollisionAndCulling(false);
    return bComputed;
}

bool CMainWindowCommandLine::ExportCommandLineTree(const QString& strRawFile, bool bUseBinary)
{
    CTreeDocument* pWindow = m_fnLastOpened();
    if (pWindow == nullptr)
        return false;
    // Having nothing to write counts as success, but only after the document check above.
    if (!bUseBinary)
        return true;
    return ExportRawLodFile(pWindow->GetTreeModel(), strRawFile.toLocal8Bit().toStdString());
}

void CMainWindowCommandLine::RandomizeCommandLineTree(int nSeed)
{
    CTreeDocument* pWindow = m_fnLastOpened();
    if (pWindow == nullptr)
        return;
    // Only -1 takes the first branch; 0 or -2 is passed on as an ordinary seed.
    if (nSeed == -1)
        pWindow->GetTreeModel().GetEditTools().RandomizeSelectedGenerators(false);
    else
        pWindow->GetTreeModel().GetRootSettings().RandomizeGenerators(nSeed);
}

void CMainWindowCommandLine::EditCommandLineTreeProperty(const QString& strGenerator, const QString& strProperty,
                                             const QString& strValue)
{
    CTreeDocument* pWindow = m_fnLastOpened();
    if (pWindow == nullptr)
        return;
    pWindow->GetTreeModel().GetEditTools().SetGeneratorPropertyByName(strGenerator.toUtf8().constData(),
                                                       strProperty.toUtf8().constData(),
                                                       strValue.toUtf8().constData());
}

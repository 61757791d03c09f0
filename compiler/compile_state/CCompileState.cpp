/*
 * Keeps a compile's step counter, its cancel flag and the set of texture files already reported
 * missing. Progress goes to the application, whose refusal sets the flag until Reset or
 * SetCancelled clears it. A failed check or load puts the texture's path in the set, so later
 * requests for it are refused without a second message.
 */
#include "compile_state/CCompileState.h"

#include "ZelSysApp.h"
#include "ZelTextureCache.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

void CCompileState::Reset()
{
    m_uiStep.store(0);
    m_bCancelled.store(false);
    m_missingTextures.clear();
}

bool CCompileState::IsTextureWorthLoading(const std::string& strPath, const char* pTreeName)
{
    if (m_missingTextures.count(strPath) != 0)
        return false;
    // The cache is asked before the disk, so a texture found there counts as present even when its
    // file is gone.
    if (ZelTextureCacheFind(strPath) != nullptr)
        return true;
    struct stat info;
    if (stat(strPath.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        return true;
    ReportMissingTexture(strPath, pTreeName);
    return false;
}

void CCompileState::ReportMissingTexture(const std::string& strPath, const char* pTreeName)
{
    if (!m_missingTextures.insert(strPath).second)
        return;
    // Asks the disk again, since a caller may come here after a failed load: the first reason then
    // stands if the path exists and is no directory.
    struct stat info;
    std::string strReason = "it is not an image the Compiler can read";
    if (stat(strPath.c_str(), &info) != 0)
        strReason = std::strerror(errno);
    else if (S_ISDIR(info.st_mode))
        strReason = std::strerror(EISDIR);
    ZelPrintf(ZelSysApp::Instance(), "<error>The texture [%s] used in the tree [%s] failed to load: %s.\n",
              strPath.c_str(), pTreeName != nullptr ? pTreeName : "", strReason.c_str());
}

bool CCompileState::ReportProgress(int nStep, const char* pText)
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (pApp != nullptr && !pApp->StepProgress(nStep, pText))
        m_bCancelled.store(true);
    return !m_bCancelled.load();
}

bool CCompileState::ReportCurrentStep(const char* pText)
{
    return ReportProgress(static_cast<int>(m_uiStep.load()), pText);
}

bool CCompileState::ReportStepAndAdvance(const char* pText)
{
    const bool bGoOn = ReportCurrentStep(pText);
    m_uiStep.fetch_add(1);
    return bGoOn;
}

bool CCompileState::ReportProgressIfRunning(int nStep, const char* pText)
{
    if (IsRunning())
        return ReportProgress(nStep, pText);
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        (void)pApp->StepProgress(nStep, pText);
    return true;
}

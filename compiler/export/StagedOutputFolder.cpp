/*
 * Builds a folder's new content in a hidden sibling folder and then swaps it into place. The
 * constructor only derives the paths; Begin makes the staging folder and sets m_bOpen, the caller
 * writes below GetFolder, and Commit tries CommitByExchange before falling back to
 * CommitByRenames. Commit and the destructor both end in Discard, which m_bOpen makes harmless to
 * repeat. Staging and final folder share a parent so that renames between them can stay on one
 * file system.
 */
#include "export/StagedOutputFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <filesystem>
#include <system_error>

namespace
{
namespace fs = std::filesystem;

const char* const kStagingMark = ".staging-";

// Keeps a lone "/" as it is. The slash has to go before lstat, which would otherwise follow a
// symbolic link and hide that the path is one.
std::string WithoutSlash(const std::string& strFolder)
{
    std::string strPath = strFolder;
    while (strPath.size() > 1 && strPath.back() == '/')
        strPath.pop_back();
    return strPath;
}

std::string Reason(int nError)
{
    return std::strerror(nError);
}

// The names in a folder, without "." and ".."; false when it cannot be read.
bool ListNames(const std::string& strFolder, std::vector<std::string>& vNames, bool& bOnlyFiles)
{
    DIR* pDir = opendir(strFolder.c_str());
    if (pDir == nullptr)
        return false;
    bOnlyFiles = true;
    while (const dirent* pEntry = readdir(pDir))
    {
        const std::string strName = pEntry->d_name;
        if (strName == "." || strName == "..")
            continue;
        struct stat info;
        // lstat does not follow links, so a link to a folder counts as a file here; linkat can
        // carry it over like one. An entry that cannot be examined counts as no file.
        if (lstat((strFolder + "/" + strName).c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
            bOnlyFiles = false;
        vNames.push_back(strName);
    }
    closedir(pDir);
    return true;
}

// Signal 0 is not delivered and only tests for the process; EPERM means it exists but may not be
// signalled. Ids of 0 and below are ruled out first because kill takes them for process groups.
bool ProcessRuns(long nPid)
{
    return nPid > 0 && (kill(static_cast<pid_t>(nPid), 0) == 0 || errno == EPERM);
}
} // namespace

StagedOutputFolder::StagedOutputFolder(const std::string& strFinalFolder)
{
    const std::string strFinal = WithoutSlash(strFinalFolder);
    m_strFinal = strFinal + "/";
    const size_t nSlash = strFinal.find_last_of('/');
    // "out/Oak/" gives the parent "out" and the name "Oak"; "Oak" alone gets the parent ".", and
    // "/Oak" leaves an empty parent that becomes "/".
    m_strParent = nSlash == std::string::npos ? std::string(".") : strFinal.substr(0, nSlash);
    if (m_strParent.empty())
        m_strParent = "/";
    m_strName = nSlash == std::string::npos ? strFinal : strFinal.substr(nSlash + 1);
    // Two atlases of one name in one run each get a folder of their own.
    static std::atomic<unsigned> s_uiCount{0};
    // For "out/Oak/" in process 812 the first folder is "out/.Oak.staging-812-0/".
    // RemoveStaleStagings reads the process id back out of this form, so the two must change
    // together.
    m_strStaging = m_strParent + "/" + StagingPrefix(m_strName) + std::to_string(getpid()) + "-" +
                   std::to_string(s_uiCount.fetch_add(1)) + "/";
}

StagedOutputFolder::~StagedOutputFolder()
{
    Discard();
}

std::string StagedOutputFolder::StagingPrefix(const std::string& strAtlasName)
{
    return "." + strAtlasName + kStagingMark;
}

std::string StagedOutputFolder::FinalPathOf(const std::string& strStagedPath) const
{
    // A path that does not start with the staging folder comes back unchanged.
    if (strStagedPath.compare(0, m_strStaging.size(), m_strStaging) != 0)
        return strStagedPath;
    return m_strFinal + strStagedPath.substr(m_strStaging.size());
}

void StagedOutputFolder::RemoveStaleStagings() const
{
    // What a killed run left: its new files, or the old folder it had
    // swapped out, whose kept files are linked into the new one. Neither
    // holds anything that is not also elsewhere or not the run's own.
    const std::string strPrefix = StagingPrefix(m_strName);
    std::vector<std::string> vNames;
    bool bOnlyFiles = true;
    if (!ListNames(m_strParent, vNames, bOnlyFiles))
        return;
    for (const std::string& strName : vNames)
    {
        if (strName.compare(0, strPrefix.size(), strPrefix) != 0)
            continue;
        char* pEnd = nullptr;
        const long nPid = std::strtol(strName.c_str() + strPrefix.size(), &pEnd, 10);
        // The id must be followed by '-', or the name is not one of ours. This process's own
        // folders are passed over because another object of the same run may still be writing into
        // one.
        if (pEnd == nullptr || *pEnd != '-' || nPid == getpid() || ProcessRuns(nPid))
            continue;
        std::error_code ec;
        fs::remove_all(m_strParent + "/" + strName, ec);
    }
}

bool StagedOutputFolder::Begin(std::string& strError)
{
    // The staging name is fixed for the object's life, so the folder of an earlier Begin must go
    // before mkdir can make it again.
    Discard();
    std::error_code ec;
    fs::create_directories(m_strParent, ec);
    struct stat info;
    // What stands at the path decides, not the result of create_directories; ec only supplies the
    // reason for the message.
    if (stat(m_strParent.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        strError = "Could not create the output folder [" + m_strParent + "]: " +
                   Reason(ec ? ec.value() : (errno != 0 ? errno : ENOTDIR));
        return false;
    }
    const std::string strFinal = WithoutSlash(m_strFinal);
    // A missing atlas folder is fine, and so is a symbolic link that leads to a folder; a plain
    // file or a dangling link is refused. The lstat looks at the link itself, and the later stat
    // refills info with its target.
    if (lstat(strFinal.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) &&
        !(S_ISLNK(info.st_mode) && stat(strFinal.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
    {
        strError = "Could not write the atlas folder [" + m_strFinal + "]: " + Reason(ENOTDIR);
        return false;
    }
    RemoveStaleStagings();
    // mkdir fails on a name that exists, so a staging folder that was made starts out empty.
    if (mkdir(WithoutSlash(m_strStaging).c_str(), 0777) != 0)
    {
        strError = "Could not create a folder beside [" + m_strFinal + "]: " + Reason(errno);
        return false;
    }
    m_bOpen = true;
    return true;
}

// bTried tells Commit whether the renames may still be attempted. False with bTried false means
// the old folder's content is untouched and another way is open; false with bTried true is final
// and has set strError.
bool StagedOutputFolder::CommitByExchange(const std::vector<std::string>& vWritten, bool& bTried,
                                          std::string& strError)
{
    bTried = false;
    const std::string strFinal = WithoutSlash(m_strFinal);
    const std::string strStaging = WithoutSlash(m_strStaging);
    struct stat info;
    if (lstat(strFinal.c_str(), &info) != 0)
    {
        // No old folder: the staged one takes its name.
        bTried = true;
        if (rename(strStaging.c_str(), strFinal.c_str()) == 0)
            return true;
        strError = "Could not move the output into [" + m_strFinal + "]: " + Reason(errno);
        return false;
    }
    // A symbolic link to a folder ends here: the renames write through it and leave the link
    // standing, where an exchange would swap the link itself away.
    if (!S_ISDIR(info.st_mode))
        return false;
    std::vector<std::string> vOld;
    bool bOnlyFiles = true;
    // Folders cannot be hard-linked, so an old folder that holds one cannot be carried over this
    // way.
    if (!ListNames(strFinal, vOld, bOnlyFiles) || !bOnlyFiles)
        return false;
    for (const std::string& strName : vOld)
    {
        // A kept file is linked, not moved, so it stays in the old folder too and a failure
        // halfway loses nothing.
        if (!Keeps(strName, vWritten))
            continue;
        // A file the run did not write goes into the new folder as it is.
        if (linkat(AT_FDCWD, (strFinal + "/" + strName).c_str(), AT_FDCWD, (strStaging + "/" + strName).c_str(), 0) !=
            0)
            return false;
    }
    // The staging folder is about to become the atlas folder, so it takes over the old one's
    // permission bits; the mask drops the file type from st_mode.
    chmod(strStaging.c_str(), info.st_mode & 07777);
    // The exchange swaps both names in one step, so there is no moment without an atlas folder. It
    // fails where the file system does not support it.
    if (renameat2(AT_FDCWD, strStaging.c_str(), AT_FDCWD, strFinal.c_str(), RENAME_EXCHANGE) != 0)
        return false;
    bTried = true;
    // The staging name now holds the old folder.
    std::error_code ec;
    // Only after the exchange does this path mean the old folder. Kept files survive its removal
    // through their links in the new one.
    fs::remove_all(strStaging, ec);
    return true;
}

bool StagedOutputFolder::CommitByRenames(const std::vector<std::string>& vWritten, std::string& strError)
{
    const std::string strFinal = WithoutSlash(m_strFinal);
    std::error_code ec;
    fs::create_directories(strFinal, ec);
    for (const std::string& strName : vWritten)
    {
        // Each rename replaces one file at once, but the set is not atomic: a failure at the third
        // file leaves the first two already new.
        if (rename((m_strStaging + strName).c_str(), (m_strFinal + strName).c_str()) != 0)
        {
            strError = "Could not move [" + strName + "] into [" + m_strFinal + "]: " + Reason(errno);
            return false;
        }
    }
    // Outdated files go only after all renames have succeeded. The result of unlink is ignored,
    // since a replaced name need not have an old file.
    for (const std::string& strName : m_vReplacedNames)
        if (std::find(vWritten.begin(), vWritten.end(), strName) == vWritten.end())
            unlink((m_strFinal + strName).c_str());
    return true;
}

bool StagedOutputFolder::Keeps(const std::string& strOldName, const std::vector<std::string>& vWritten) const
{
    return std::find(vWritten.begin(), vWritten.end(), strOldName) == vWritten.end() &&
           std::find(m_vReplacedNames.begin(), m_vReplacedNames.end(), strOldName) == m_vReplacedNames.end();
}

bool StagedOutputFolder::Commit(std::string& strError)
{
    if (!m_bOpen)
    {
        strError = "Nothing was written for [" + m_strFinal + "]";
        return false;
    }
    std::vector<std::string> vWritten;
    bool bOnlyFiles = true;
    // The list must be taken before CommitByExchange adds its links to the staging folder;
    // otherwise the kept old files would count as written by this run.
    if (!ListNames(WithoutSlash(m_strStaging), vWritten, bOnlyFiles))
    {
        strError = "Could not read the folder [" + m_strStaging + "]: " + Reason(errno);
        Discard();
        return false;
    }
    bool bTried = false;
    bool bDone = CommitByExchange(vWritten, bTried, strError);
    if (!bDone && !bTried)
    {
        // Links made for the exchange are removed with the staging folder.
        bDone = CommitByRenames(vWritten, strError);
    }
    Discard();
    return bDone;
}

void StagedOutputFolder::Discard()
{
    if (!m_bOpen)
        return;
    m_bOpen = false;
    std::error_code ec;
    fs::remove_all(WithoutSlash(m_strStaging), ec);
}

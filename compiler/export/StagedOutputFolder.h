#pragma once

#include <string>
#include <utility>
#include <vector>

// One atlas's output, written into a folder of its own beside the atlas
// folder and put in the atlas folder's place only when the whole atlas is
// done: the old files stay as they were until then, and a run that fails or
// is killed leaves them so. The swap exchanges the two folders in one step
// where the file system can; the files of the old folder the run did not
// write are linked into the new one first, so nothing the run did not write
// is lost or overwritten (but for the replaced names, see SetReplacedNames). Where the file system cannot link or exchange (or
// the old folder holds folders of its own), each written file replaces its
// old one by a rename instead.
//
// The staging folder is "<output>/.<atlas>.staging-<process id>-<count>";
// Begin removes such folders that processes no longer running left behind.
class StagedOutputFolder
{
public:
    // strFinalFolder: "<output>/<atlas>/" (see AtlasOutputFolder).
    explicit StagedOutputFolder(const std::string& strFinalFolder);
    // Discards what was not committed.
    ~StagedOutputFolder();

    StagedOutputFolder(const StagedOutputFolder&) = delete;
    StagedOutputFolder& operator=(const StagedOutputFolder&) = delete;

    // Makes the output folder and an empty staging folder. False, with the
    // reason in strError, when the atlas folder's place holds something
    // that is no folder or a folder cannot be made.
    bool Begin(std::string& strError);
    // The staging folder, ending with '/': the run writes here.
    const std::string& GetFolder() const { return m_strStaging; }
    const std::string& GetFinalFolder() const { return m_strFinal; }
    // The staged file's path in the atlas folder.
    std::string FinalPathOf(const std::string& strStagedPath) const;

    // Names the run writes whenever it writes its kind of file (the atlas
    // pages): an old file of such a name that this run did not write is of
    // an earlier layout and goes at the commit instead of being kept.
    void SetReplacedNames(std::vector<std::string> vNames) { m_vReplacedNames = std::move(vNames); }

    // Puts the staged files in place of the old ones, together. False, with
    // the reason, when that failed; the old files are then as they were
    // (an exchange) or those not yet replaced are (renames).
    bool Commit(std::string& strError);
    // Removes the staging folder and what it holds.
    void Discard();

    // The staging folder name's start for an atlas folder name.
    static std::string StagingPrefix(const std::string& strAtlasName);

private:
    bool CommitByExchange(const std::vector<std::string>& vWritten, bool& bTried, std::string& strError);
    bool CommitByRenames(const std::vector<std::string>& vWritten, std::string& strError);
    // An old file the run did not write that is still kept: not one of the
    // replaced names.
    bool Keeps(const std::string& strOldName, const std::vector<std::string>& vWritten) const;
    void RemoveStaleStagings() const;

    std::string m_strFinal;   // ends with '/'
    std::string m_strStaging; // ends with '/'
    std::string m_strParent;  // the output folder
    std::string m_strName;    // the atlas folder's name
    std::vector<std::string> m_vReplacedNames;
    bool m_bOpen = false;
};

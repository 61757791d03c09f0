/*
 * Reads a picture job from a text file and decides, record by record, what has to be done. Read
 * fills the header and the records, and MakePlan combines the header with one record to choose
 * between skipping, rendering and saving. Existence is asked through a callback, so planning
 * itself does no file access.
 */
#include "shell/DatabaseImageJob.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace
{
const int kLineLimit = 4096;

bool ReadLine(std::FILE* pFile, std::string& strLine)
{
    char acBuffer[kLineLimit];
    if (std::fgets(acBuffer, kLineLimit, pFile) == nullptr)
        return false;
    strLine = acBuffer;
    while (!strLine.empty() && (strLine.back() == '\n' || strLine.back() == '\r'))
        strLine.pop_back();
    return true;
}

std::string WithoutExtension(const std::string& strPath)
{
    const size_t nDot = strPath.rfind('.');
    const size_t nSlash = strPath.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "a.b/oak" stays whole, while
    // "a.b/oak.png" becomes "a.b/oak".
    return nDot == std::string::npos || (nSlash != std::string::npos && nDot < nSlash) ? strPath
                                                                                         : strPath.substr(0, nDot);
}
} // namespace

DatabaseImageJob::Header DatabaseImageJob::ParseHeader(const std::string& strLine)
{
    Header header;
    // sscanf stops at the first missing number; those after it keep their defaults.
    std::sscanf(strLine.c_str(), "%3d %12d %3d %12d %3d", &header.nSkipExisting, &header.nSize, &header.nFactor,
                &header.nBackground, &header.nMode);
    return header;
}

bool DatabaseImageJob::Read(const std::string& strPath)
{
    // Clearing comes before opening, so a failed Read leaves an empty job and not the previous
    // one.
    m_header = Header();
    m_records.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pFile(std::fopen(strPath.c_str(), "r"), &std::fclose);
    if (pFile == nullptr)
        return false;
    std::string strLine;
    if (ReadLine(pFile.get(), strLine))
        m_header = ParseHeader(strLine);
    // One record is reused for the whole loop and ReadLine leaves its string alone at the end of
    // the file. The clear calls keep a cut-off record from inheriting the previous record's paths.
    Record record;
    while (ReadLine(pFile.get(), record.strName))
    {
        if (!ReadLine(pFile.get(), record.strModel))
            record.strModel.clear();
        if (!ReadLine(pFile.get(), record.strPicture))
            record.strPicture.clear();
        m_records.push_back(record);
    }
    return true;
}

bool DatabaseImageJob::IsSafeName(const std::string& strName)
{
    return !strName.empty() && strName != "." && strName != ".." && strName.find_first_of("/\\") == std::string::npos;
}

std::string DatabaseImageJob::ArchiveRoot(const std::string& strPicture)
{
    // "out/pics/oak.png" gives "out", while "pics/oak.png" gives an empty string.
    return std::filesystem::path(strPicture).parent_path().parent_path().generic_string();
}

DatabaseImageJob::Plan DatabaseImageJob::MakePlan(const Record& record,
                                                  const std::function<bool(const std::string&)>& fnExists) const
{
    Plan plan;
    if (m_header.nSkipExisting == 1 &&
        (fnExists(record.strPicture) || fnExists(WithoutExtension(record.strPicture) + ".jpg")))
    {
        plan.bRender = false;
        // The plan returned here still has bSave true and no save folder, so bSkip has to be
        // looked at first.
        if (m_header.nMode == 2)
        {
            plan.bSkip = true;
            return plan;
        }
    }
    const std::string strRoot = ArchiveRoot(record.strPicture);
    // With an empty root, a leading "/" would turn the relative folder into one at the file
    // system's root.
    const std::string strTrees = strRoot.empty() ? "Trees" : strRoot + "/Trees";
    plan.strSaveFolder = strTrees + "/" + record.strName;
    if (m_header.nMode == 1 && fnExists(strTrees))
    {
        std::string strArchive = record.strName;
        // Archives are looked up with spaces for underscores: "red_oak" is sought as "red
        // oak.zip".
        std::replace(strArchive.begin(), strArchive.end(), '_', ' ');
        const bool bArchived = fnExists(strTrees + "/" + strArchive + ".zip");
        // An existing archive alone does not skip the record: if the picture still has to be
        // rendered, the model is opened but not saved.
        plan.bSkip = bArchived && !plan.bRender;
        plan.bSave = !bArchived;
    }
    return plan;
}

#pragma once

#include <cstdio>
#include <string>

// A file written beside its destination under a temporary name and renamed
// into place only when complete, so a failed write leaves no partial file.
// Plain C streams: the image writers run on OpenMP workers, which should not
// become Qt threads just to write a file.
class CStagedFile
{
public:
    CStagedFile() = default;
    // Discards what was written unless committed.
    ~CStagedFile();

    CStagedFile(const CStagedFile&) = delete;
    CStagedFile& operator=(const CStagedFile&) = delete;

    // False when the staging file cannot be created.
    bool Open(const std::string& strPath);
    // False, and every later write too, once a write fails.
    bool Write(const void* pData, size_t nSize);
    // Closes and renames the file into place; false (nothing left behind)
    // after a failed write, close or rename.
    bool Commit();
    // Closes and removes the staging file.
    void Discard();

private:
    std::FILE* m_pFile = nullptr;
    std::string m_strPath;
    std::string m_strStagingPath;
    bool m_bFailed = false;
};

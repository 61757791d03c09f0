#pragma once

#include <functional>
#include <string>
#include <vector>

// The database image job's file and the decisions taken per record, apart
// from any window: the header line's five numbers, then records of three
// lines (a name, the model path, the picture path) until the end of the file.
class DatabaseImageJob
{
public:
    struct Header
    {
        int nSkipExisting = 0; // 1: look whether the picture exists already
        int nSize = 200;       // pixels before the factor
        int nFactor = 3;
        int nBackground = -1;  // packed colour
        int nMode = 0;         // 0 none, 1 keep a model archive, 2 skip a record whose picture exists
        // Width and height of every picture.
        int PictureSize() const { return nSize * nFactor; }
    };

    struct Record
    {
        std::string strName;
        std::string strModel;
        std::string strPicture;
    };

    // What the job does with one record.
    struct Plan
    {
        bool bSkip = false;   // nothing at all: the model is not opened
        bool bRender = true;  // render the picture
        bool bSave = true;    // save the model with its assets into strSaveFolder
        std::string strSaveFolder; // "<picture folder's parent>/Trees/<name>"
    };

    // Numbers missing from the line keep their defaults.
    static Header ParseHeader(const std::string& strLine);
    // False when the file cannot be opened. Each line is read with a 4096-byte
    // limit and loses its trailing carriage returns and line feeds; a record
    // cut short by the end of the file has empty lines.
    bool Read(const std::string& strPath);
    const Header& GetHeader() const { return m_header; }
    const std::vector<Record>& GetRecords() const { return m_records; }

    // A name that stays inside the "Trees" folder: not empty, not "." or
    // "..", and without '/' or '\'.
    static bool IsSafeName(const std::string& strName);
    // The record's plan under the header; fnExists answers whether a file or
    // folder exists (the job asks the file system).
    Plan MakePlan(const Record& record, const std::function<bool(const std::string&)>& fnExists) const;
    // The folder that holds "Trees": the parent of the picture's folder.
    static std::string ArchiveRoot(const std::string& strPicture);

private:
    Header m_header;
    std::vector<Record> m_records;
};

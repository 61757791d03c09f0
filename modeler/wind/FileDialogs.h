#pragma once

#include <string>
#include <vector>

// The Modeler's file dialogs, which remember their folder per filter. The
// main window implements them and installs itself; GL-free objects that ask
// the user for a file (wind data files) reach them here. Without an
// installed implementation (batch runs) no file is ever chosen.
class FileDialogs
{
public:
    virtual ~FileDialogs();

    // The chosen path, empty when cancelled.
    virtual std::string GetSaveFileName(const char* pTitle, const char* pFilter) = 0;
    virtual std::string GetOpenFileName(const char* pTitle, const char* pFilter) = 0;
    // The same, the dialog opening in the folder strStartPath names (the
    // folder remembered for the filter when it names none).
    virtual std::string GetOpenFileNameIn(const char* pTitle, const char* pFilter, const std::string& strStartPath) = 0;
    // Several files to open, none when cancelled; by default the one file
    // GetOpenFileName chooses.
    virtual std::vector<std::string> GetOpenFileNames(const char* pTitle, const char* pFilter);

    static void Install(FileDialogs* pDialogs);
    // The installed dialogs, or null.
    static FileDialogs* Get();
};

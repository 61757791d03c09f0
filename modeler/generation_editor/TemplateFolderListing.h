#pragma once

#include <string>
#include <vector>

// The templates folder as the "Add geometry" menus show it: sub-folders
// become submenus titled without their leading underscores, template files
// (".vtp" in any case) entries titled without underscores and extension.
// Other files and symbolic links are left out; entries keep the file
// system's order. Without widgets.
struct TemplateFolderEntry
{
    std::string m_strTitle;
    // Absolute path of the template file or sub-folder.
    std::string m_strPath;
    bool m_bFolder = false;
    std::vector<TemplateFolderEntry> m_vChildren;
};

// The entries of the folder and its sub-folders; false, nothing listed, when
// the folder does not exist.
bool ListTemplateFolder(const std::string& strFolder, std::vector<TemplateFolderEntry>& entries);

// The menu title of a folder ("_Hand Drawn" gives "Hand Drawn").
std::string TemplateFolderTitle(const std::string& strName);
// Whether a file name is a template's (the text after its last '.' is
// "vtp" in any case), and its menu title ("__SubD Trunk.vtp" gives
// "SubD Trunk").
bool IsTemplateFileName(const std::string& strName);
std::string TemplateFileTitle(const std::string& strName);

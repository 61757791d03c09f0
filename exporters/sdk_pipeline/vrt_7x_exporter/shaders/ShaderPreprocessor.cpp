#include "shaders/ShaderPreprocessor.h"

#include <vector>

#include <QString>

#include "run/ExporterConsole.h"
#include "ExporterFiles.h"
#include "shaders/ShaderCompiler.h"

namespace Verdaxion
{

namespace
{

bool IsSeparator(char chCharacter)
{
    return chCharacter == '/' || chCharacter == '\\';
}

// Up to and including the last '/' or '\'; empty without one.
std::string FolderPart(const std::string& strPath)
{
    for (size_t i = strPath.size( ); i > 0; --i)
        if (IsSeparator(strPath[i - 1]))
            return strPath.substr(0, i);
    return std::string( );
}

// Folders are joined with '/': '\' is an ordinary file-name character here.
std::string JoinPath(const std::string& strFolder, const std::string& strName)
{
    if (strFolder.empty( ))
        return strName;
    return IsSeparator(strFolder.back( )) ? strFolder + strName : strFolder + "/" + strName;
}

// Cuts after every line feed; each line keeps its line feed, and text
// behind the last one forms a last line of its own.
std::vector<std::string> SplitLines(const std::string& strText)
{
    std::vector<std::string> vLines;
    size_t uiStart = 0;
    while (uiStart < strText.size( ))
    {
        const size_t uiFeed = strText.find('\n', uiStart);
        const size_t uiEnd = uiFeed == std::string::npos ? strText.size( ) : uiFeed + 1;
        vLines.push_back(strText.substr(uiStart, uiEnd - uiStart));
        uiStart = uiEnd;
    }
    return vLines;
}

// The name of an include line: the text behind the run of characters that
// ends at the first '"' or '<' (leading ones skipped first), with leading
// '"' and '>' skipped, up to the next '"' or '>' or the line's end. False
// when no character is left for it.
bool FindIncludeName(const std::string& strLine, std::string& strName)
{
    size_t uiPos = strLine.find_first_not_of("\"<");
    if (uiPos == std::string::npos)
        return false;
    uiPos = strLine.find_first_of("\"<", uiPos);
    if (uiPos == std::string::npos)
        return false;
    uiPos = strLine.find_first_not_of("\">", uiPos + 1);
    if (uiPos == std::string::npos)
        return false;
    const size_t uiEnd = strLine.find_first_of("\">", uiPos);
    strName = strLine.substr(uiPos, uiEnd == std::string::npos ? std::string::npos : uiEnd - uiPos);
    return true;
}

// The lines of one file still to be examined. The expansion walks a stack
// of them, so the lines already written out are exactly the lines before
// the examined one, and nothing is copied twice.
struct SIncludeFrame
{
    std::vector<std::string>    m_vLines;
    size_t                      m_uiNext = 0;
    std::string                 m_strPath;      // the file the lines came from
};

} // namespace

std::string PreprocessIncludes(const std::string& strSourcePath, const std::string& strText, const std::string& strIncludeFolder)
{
    if (strText.empty( ))
        return std::string( );

    std::vector<std::string> vSearchFolders;
    if (!strIncludeFolder.empty( ))
        vSearchFolders.push_back(strIncludeFolder);
    vSearchFolders.push_back(std::string( ));
    const std::string strSourceFolder = FolderPart(strSourcePath);
    vSearchFolders.push_back(strSourceFolder);

    std::vector<SIncludeFrame> vStack(1);
    vStack[0].m_vLines = SplitLines(strText);
    vStack[0].m_strPath = strSourcePath;

    std::string strResult;
    int nLine = 0;  // position of the examined line in the partly expanded text
    while (!vStack.empty( ))
    {
        SIncludeFrame& sFrame = vStack.back( );
        if (sFrame.m_uiNext == sFrame.m_vLines.size( ))
        {
            vStack.pop_back( );
            continue;
        }
        const std::string& strLine = sFrame.m_vLines[sFrame.m_uiNext];
        std::string strName;
        std::string strFound;
        if (strLine.find("#include") != std::string::npos)
        {
            if (!FindIncludeName(strLine, strName))
                PrintErrorLine("Malformed #include directive, line %d of [%s]\n", nLine, strSourcePath.c_str( ));
            else
            {
                // Nested includes written relative to the included file's folder.
                const std::string strNameFolder = FolderPart(strName);
                if (!strNameFolder.empty( ))
                    vSearchFolders.push_back(JoinPath(strSourceFolder, strNameFolder));
                for (const std::string& strFolder : vSearchFolders)
                {
                    const std::string strCandidate = JoinPath(strFolder, strName);
                    if (FileExists(QString::fromStdString(strCandidate)))
                    {
                        strFound = strCandidate;
                        break;
                    }
                }
            }
        }
        if (strFound.empty( ))
        {
            strResult += strLine;
            ++sFrame.m_uiNext;
            ++nLine;
            continue;
        }

        std::string strIncluded;
        if (!ReadTextFile(QString::fromStdString(strFound), strIncluded))
        {
            PrintErrorLine("Failed to read include file [%s] included from [%s]\n", strFound.c_str( ), strSourcePath.c_str( ));
            return std::string( );
        }
        if (int(vStack.size( )) > c_nMaxIncludeNesting)
        {
            PrintErrorLine("Include nesting deeper than %d levels at [%s] included from [%s]\n", c_nMaxIncludeNesting,
                           strFound.c_str( ), sFrame.m_strPath.c_str( ));
            return std::string( );
        }
        ++sFrame.m_uiNext;
        SIncludeFrame sIncluded;
        sIncluded.m_vLines = SplitLines(strIncluded);
        sIncluded.m_strPath = strFound;
        vStack.push_back(std::move(sIncluded));     // invalidates sFrame
    }
    return strResult;
}

bool PreprocessFile(const std::string& strInputPath, const std::string& strOutputPath, const std::string& strIncludeFolder)
{
    std::string strText;
    if (!ReadTextFile(QString::fromStdString(strInputPath), strText))
    {
        PrintErrorLine("Failed to open [%s]", strInputPath.c_str( ));
        return false;
    }
    const std::string strExpanded = PreprocessIncludes(strInputPath, strText, strIncludeFolder);
    if (strExpanded.empty( ))
        return false;
    return WriteTextFile(QString::fromStdString(strOutputPath), strExpanded);
}

} // namespace Verdaxion

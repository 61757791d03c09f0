/*
 * Loads a shader file and replaces its #include lines with the text of the named files, depth
 * first. Load reads the top file and starts Expand, which copies plain lines to a shared list and
 * calls itself for each include. That state also carries the chain of open files, which stops
 * cycles. Errors are appended to the caller's text, and the first one ends the whole load.
 */
#include "shaders/ShaderSource.h"

#include "ZelFileNames.h"
#include "ZelFormat.h"

#include <cstdio>
#include <filesystem>

namespace
{
// The path and error members are references to Load's arguments, so a state must not outlive that
// call. The folder is that of the top file and stays fixed, so includes inside included files are
// resolved against it too.
struct Expansion
{
    const std::string& m_strTopPath;
    std::string m_strFolder;
    std::vector<std::string> m_vLines;
    // The files being expanded, outermost first, to catch cycles.
    std::vector<std::string> m_vOpen;
    std::string& m_strError;
};

std::string Normalised(const std::string& strPath)
{
    // This works on the text alone, without touching the disk: "fx/../a.fx" and "a.fx" give the
    // same key, while two links to one file do not.
    return std::filesystem::path(strPath).lexically_normal().generic_string();
}

bool Expand(Expansion& state, const std::vector<std::string>& lines)
{
    for (const std::string& strLine : lines)
    {
        // The directive is recognised anywhere in a line, and the whole line gives way to the
        // included text.
        if (strLine.find("#include") == std::string::npos)
        {
            state.m_vLines.push_back(strLine);
            continue;
        }
        const int nLine = static_cast<int>(state.m_vLines.size());
        const size_t nOpen = strLine.find('"');
        if (nOpen == std::string::npos)
        {
            state.m_strError += ZelFormat("Malformed #include directive, line %d of [%s]\n", nLine,
                                          state.m_strTopPath.c_str());
            return false;
        }
        const size_t nClose = strLine.find('"', nOpen + 1);
        // For #include "a.fx" the quotes sit at 9 and 14, so four characters from position 10 are
        // taken.
        const std::string strName =
            strLine.substr(nOpen + 1, nClose == std::string::npos ? std::string::npos : nClose - nOpen - 1);
        // Without a folder the name stands alone (a leading "/" would make it absolute).
        const std::string strInclude = state.m_strFolder.empty() ? strName : state.m_strFolder + "/" + strName;
        const std::string strKey = Normalised(strInclude);
        // Only files still open count, so including one file twice in a row is allowed and inserts
        // its text twice.
        for (const std::string& strOpen : state.m_vOpen)
        {
            if (strOpen == strKey)
            {
                state.m_strError += ZelFormat("Recursive #include of [%s], line %d of [%s]\n", strInclude.c_str(),
                                              nLine, state.m_strTopPath.c_str());
                return false;
            }
        }
        std::vector<std::string> included;
        if (!ShaderSource::ReadLines(strInclude, included))
        {
            state.m_strError += ZelFormat("Failed to read include file [%s] included from [%s]\n",
                                          strInclude.c_str(), state.m_strTopPath.c_str());
            return false;
        }
        // The entry stays on the list just while its own lines are expanded. A failure skips the
        // pop, which is harmless because every caller up the chain returns at once.
        state.m_vOpen.push_back(strKey);
        if (!Expand(state, included))
            return false;
        state.m_vOpen.pop_back();
    }
    return true;
}
} // namespace

namespace ShaderSource
{
bool ReadLines(const std::string& strPath, std::vector<std::string>& lines)
{
    std::FILE* pFile = std::fopen(strPath.c_str(), "r");
    if (pFile == nullptr)
        return false;
    std::string strLine;
    int c = 0;
    while ((c = std::fgetc(pFile)) != EOF)
    {
        // The line feed stays in the line, so joining the lines later restores the text without
        // adding separators.
        strLine.push_back(static_cast<char>(c));
        if (c == '\n')
        {
            lines.push_back(strLine);
            strLine.clear();
        }
    }
    std::fclose(pFile);
    // A last line without a line feed, or the empty line after a final one.
    lines.push_back(strLine);
    return true;
}

bool Load(const std::string& strPath, std::string& strOutput, std::string& strError)
{
    std::vector<std::string> lines;
    if (!ReadLines(strPath, lines))
    {
        strError += ZelFormat("Failed to read file [%s]\n", strPath.c_str());
        return false;
    }
    // The open list begins with the top file itself, so an include that leads back to it is caught
    // as a cycle.
    Expansion state{strPath, GetPath(strPath, "/\\"), {}, {Normalised(strPath)}, strError};
    if (!Expand(state, lines))
        return false;
    // Output is appended only once everything has expanded, so a failed load leaves the caller's
    // text, such as a prefix, unchanged.
    for (const std::string& strLine : state.m_vLines)
        strOutput += strLine;
    return true;
}
} // namespace ShaderSource

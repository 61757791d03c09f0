#include "ChildCommand.h"

namespace
{
void AppendShown(std::string& strLine, const std::string& strWord)
{
    if (strWord.empty() || strWord.find(' ') != std::string::npos)
        strLine += '"' + strWord + '"';
    else
        strLine += strWord;
}
} // namespace

std::string ChildProgramPath(const std::string& strOwnPath)
{
    const size_t nNameStart = strOwnPath.rfind('/') == std::string::npos ? 0 : strOwnPath.rfind('/') + 1;
    if (nNameStart >= strOwnPath.size())
        return std::string();
    const size_t nDot = strOwnPath.rfind('.');
    // A dot that starts the name (a hidden file) begins no extension.
    const bool bHasExtension = nDot != std::string::npos && nDot > nNameStart;
    const std::string strChild = (bHasExtension ? strOwnPath.substr(0, nDot) : strOwnPath) + ".exe";
    // A launcher named ".exe" would start itself again and again.
    if (strChild == strOwnPath)
        return std::string();
    return strChild;
}

std::string CallingLine(const SChildCommand& command)
{
    std::string strLine = "Calling ";
    AppendShown(strLine, command.m_strProgram);
    for (const std::string& strArgument : command.m_vArguments)
    {
        strLine += ' ';
        AppendShown(strLine, strArgument);
    }
    return strLine;
}

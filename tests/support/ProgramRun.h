#pragma once

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// What a program run printed and how it ended.
struct SProgramRun
{
    int m_nExitCode = -1;   // the exit status; 128 + signal when a signal ended it
    std::string m_strOut;   // standard output
    std::string m_strError; // standard error
};

// Runs a program with arguments and the test's environment changed by
// vSet ("NAME=value") and vUnset (names), standard input from /dev/null and
// both outputs into files of the scratch folder, and waits for its end.
inline SProgramRun RunProgram(const std::string& strProgram, const std::vector<std::string>& vArguments,
                              const std::string& strScratchFolder, const std::vector<std::string>& vSet = {},
                              const std::vector<std::string>& vUnset = {})
{
    const std::string strOutPath = strScratchFolder + "/run.out";
    const std::string strErrorPath = strScratchFolder + "/run.err";
    std::vector<std::string> vArgumentTexts{strProgram};
    vArgumentTexts.insert(vArgumentTexts.end(), vArguments.begin(), vArguments.end());
    std::vector<char*> vArgv;
    for (std::string& strArgument : vArgumentTexts)
        vArgv.push_back(strArgument.data());
    vArgv.push_back(nullptr);

    // The environment is made before the fork: the child of a threaded
    // test may only make async-signal-safe calls.
    std::vector<std::string> vEnvironmentTexts;
    for (char** ppEntry = environ; *ppEntry != nullptr; ++ppEntry)
    {
        const std::string strEntry = *ppEntry;
        const std::string strName = strEntry.substr(0, strEntry.find('='));
        bool bDropped = false;
        for (const std::string& strUnset : vUnset)
            bDropped = bDropped || strName == strUnset;
        for (const std::string& strPair : vSet)
            bDropped = bDropped || strName == strPair.substr(0, strPair.find('='));
        if (!bDropped)
            vEnvironmentTexts.push_back(strEntry);
    }
    vEnvironmentTexts.insert(vEnvironmentTexts.end(), vSet.begin(), vSet.end());
    std::vector<char*> vEnvironment;
    for (std::string& strEntry : vEnvironmentTexts)
        vEnvironment.push_back(strEntry.data());
    vEnvironment.push_back(nullptr);

    SProgramRun run;
    const pid_t nId = fork();
    if (nId == 0)
    {
        const int nIn = open("/dev/null", O_RDONLY);
        const int nOut = open(strOutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int nError = open(strErrorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (nIn < 0 || nOut < 0 || nError < 0 || dup2(nIn, 0) < 0 || dup2(nOut, 1) < 0 || dup2(nError, 2) < 0)
            _exit(126);
        execve(strProgram.c_str(), vArgv.data(), vEnvironment.data());
        _exit(127);
    }
    if (nId < 0)
        return run;
    int nStatus = 0;
    while (waitpid(nId, &nStatus, 0) < 0 && errno == EINTR)
    {
    }
    run.m_nExitCode = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
    const auto ReadAll = [](const std::string& strPath) {
        std::ifstream file(strPath, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    };
    run.m_strOut = ReadAll(strOutPath);
    run.m_strError = ReadAll(strErrorPath);
    return run;
}

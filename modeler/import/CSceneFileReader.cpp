/*
 * Reads a scene file by running a separate reader program under time and memory limits and
 * decoding the bytes it answers with. Initialize stores the path and must come before Import,
 * which passes that path to the child. Both return false on failure and leave a message in the
 * error string.
 */
#include "import/CSceneFileReader.h"

#include "import/SImportedScene.h"
#include "import/SceneFileReading.h"
#include "import/SceneImportAnswer.h"
#include "import/SceneReadingFailure.h"
#include "import/TimeLimitedChild.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits.h>
#include <unistd.h>

namespace
{
const char kReaderProgram[] = "Verdaxion Scene Reader";

std::string RunningProgramFolder()
{
    char acPath[PATH_MAX];
    // readlink adds no terminating null, so the string is built from the returned length.
    const ssize_t nLength = readlink("/proc/self/exe", acPath, sizeof(acPath) - 1);
    if (nLength <= 0)
        return ".";
    const std::string strPath(acPath, static_cast<size_t>(nLength));
    const size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? "." : strPath.substr(0, nSlash);
}
} // namespace

std::string CSceneFileReader::ReaderProgramPath()
{
    const std::string strFolder = RunningProgramFolder();
    const std::string strBeside = strFolder + "/" + kReaderProgram;
    if (access(strBeside.c_str(), X_OK) == 0)
        return strBeside;
    const std::string strApplication = strFolder + "/../bin/" + kReaderProgram;
    if (access(strApplication.c_str(), X_OK) == 0)
        return strApplication;
    // Named where the programs are installed, so a failed start says where it looked.
    return strBeside;
}

bool CSceneFileReader::Initialize(const std::string& strPath)
{
    m_strPath = strPath;
    // Cleared so that the message can't report an error left over from an earlier call.
    errno = 0;
    FILE* pFile = std::fopen(strPath.c_str(), "rb");
    if (pFile == nullptr)
    {
        m_strError = "Unable to open file \"" + strPath + "\" (" +
                     (errno != 0 ? std::strerror(errno) : "the file could not be opened") + ").";
        return false;
    }
    // This only tests that the file opens; the child process opens it again by its path.
    std::fclose(pFile);
    m_strError.clear();
    return true;
}

bool CSceneFileReader::Import(SImportedScene& scene, const SImportLimits& limits)
{
    m_vWarnings.clear();
    SChildLimits childLimits;
    childLimits.Seconds = limits.MaxSeconds;
    childLimits.MaxResidentBytes = limits.MaxMemoryBytes;
    const SChildAnswer child =
        RunTimeLimitedChild(SceneReaderArguments(ReaderProgramPath(), m_strPath, limits), childLimits);
    if (child.Outcome != SChildAnswer::EOutcome::Answered)
    {
        // The child gave no answer, so the message is worked out from its outcome and the limits.
        m_strError = SceneReadingFailure(child, m_strPath, limits);
        return false;
    }
    SSceneImportAnswer answer;
    if (!ReadSceneImportAnswer(child.Bytes, answer))
    {
        m_strError = "the reading process gave back damaged records";
        return false;
    }
    m_vWarnings = std::move(answer.Warnings);
    m_strError = std::move(answer.Error);
    // The caller's scene is replaced only after a successful read; on each failure it stays as it
    // was, while the warnings of a decoded answer are kept either way.
    if (answer.Read)
        scene = std::move(answer.Scene);
    return answer.Read;
}

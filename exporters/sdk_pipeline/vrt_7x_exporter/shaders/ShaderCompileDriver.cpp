/*
 * Compiles one generated shader source by running the platform's external compiler as a child
 * process. CompileShaderRequest prepares the folder, calls RunShaderCompiler and then removes the
 * source unless it is to be kept. RunShaderCompiler builds the command line, starts the process,
 * waits for it and judges success by the object file, not by the exit code. Starting and
 * collecting results share one OpenMP lock, while the wait between them runs outside it, so
 * several compilers can work at once.
 */
#include "shaders/ShaderCompileDriver.h"

#include "run/ExporterConsole.h"
#include "ExporterFiles.h"
#include "shaders/ShaderCompileRequest.h"
#include "shaders/ShaderCompileResult.h"
#include "shaders/ShaderCompiler.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <cctype>
#include <climits>
#include <cstdio>
#include <memory>

namespace
{
// Limits only the start of the process; a started compiler may run as long as it needs.
const int c_nStartTimeoutMs = 5000;

// Keeps a path with blanks together when splitCommand later takes the line apart.
QString Quoted(const QString& strText)
{
    return QLatin1Char('"') + strText + QLatin1Char('"');
}

QString FromPath(const std::string& strPath)
{
    return QString::fromStdString(strPath);
}

// Makes sure the folder of a path exists; a path without a folder lies in
// the working folder, which does.
bool MakeFolderOf(const QString& strPath, QString& strFolder)
{
    strFolder = FolderOf(strPath);
    return strFolder.isEmpty() || MakePath(strFolder);
}

// The cast matters because isspace is undefined for negative char values, which bytes above 127
// can be.
bool IsBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
} // namespace

// Returns an empty string if the platform has no compiler path; RunShaderCompiler then has no
// arguments and reports a failed start.
QString BuildCompilerCommandLine(const SShaderCompileRequest& sRequest)
{
    const SShaderPlatformInfo& sPlatform = sRequest.m_sPlatform;
    const ShaderPlatform ePlatform = ShaderPlatform(sPlatform.m_nIndex);
    const QString strCompiler = ShaderCompilerPath(ePlatform);
    if (strCompiler.isEmpty())
        return QString();

    const QString strSource = FromPath(sRequest.m_strSourcePath);
    // The source name decides the stage: "oak_vs.hlsl" gets the vertex profile, a name without
    // "_vs." the pixel profile.
    const bool bVertex = strSource.contains(QStringLiteral("_vs."));
    const QString strInclude =
        sRequest.m_strIncludeFolder.empty() ? QStringLiteral(".") : FromPath(sRequest.m_strIncludeFolder);
    // The include option is joined directly to its folder, while the output option and its path
    // are separate arguments. Pieces left empty only add blanks, which splitCommand skips.
    const QStringList pieces = {
        Quoted(strCompiler),
        QString::fromLatin1(bVertex ? sPlatform.m_strVertexProfileOption : sPlatform.m_strPixelProfileOption),
        QString::fromLatin1(sPlatform.m_strIncludeOption) + Quoted(strInclude),
        Quoted(strSource),
        QString::fromLatin1(sPlatform.m_strOutputOption),
        Quoted(FromPath(sRequest.m_strObjectPath)),
        sRequest.m_bOptimize ? QString::fromLatin1(sPlatform.m_strOptimizeOptions) : QString(),
        sRequest.m_bDebug ? QString::fromLatin1(sPlatform.m_strDebugOptions) : QString(),
        QString::fromLatin1(sPlatform.m_strExtraOptions),
        QString::fromLatin1(sPlatform.m_strDefines),
    };
    QString strCommand = pieces.join(QLatin1Char(' '));
    if (WritesAssemblyListing(ePlatform))
        strCommand += QStringLiteral(" /Fc ") + Quoted(FromPath(sRequest.m_strListingPath));
    return strCommand;
}

// Returns true only if the compiler left a new object file. The compiler's messages are put in
// sResult whenever it was started, so they are there for a failed compile too.
bool RunShaderCompiler(SShaderCompileResult& sResult, const SShaderCompileRequest& sRequest)
{
    const QString strObject = FromPath(sRequest.m_strObjectPath);
    QString strFolder;
    if (!MakeFolderOf(strObject, strFolder))
    {
        PrintErrorLine("Failed to create output folder [%s]", strFolder.toLocal8Bit().constData());
        return false;
    }

    // Only a compiler that writes the object succeeds; an object of an
    // earlier run would otherwise count when the file system's time stamps
    // are too coarse to tell the two apart. The time is the fall-back for an
    // object that cannot be deleted.
    QDateTime before = FileModificationTime(strObject);
    // A null time means that no old object is left, so any object found afterwards is new.
    if (!before.isNull() && RemoveFile(strObject))
        before = QDateTime();

    const QString strCommand = BuildCompilerCommandLine(sRequest);
    // The program and its arguments come from the same string that is printed for m_bShowCommand,
    // so the two cannot differ.
    QStringList arguments = QProcess::splitCommand(strCommand);
    std::unique_ptr<QProcess> process;
    bool bStarted = false;
    // The run's one critical section: process starts one at a time.
#pragma omp critical
    {
        if (!arguments.isEmpty())
        {
            // A relative compiler path names a file of the working folder, as
            // the compiler check found it, not a program on the search path.
            QString strProgram = arguments.takeFirst();
            if (QFileInfo(strProgram).isFile())
                strProgram = QFileInfo(strProgram).absoluteFilePath();
            process = std::make_unique<QProcess>();
            process->start(strProgram, arguments, QIODevice::ReadWrite);
            bStarted = process->waitForStarted(c_nStartTimeoutMs);
        }
    }
    if (!bStarted)
    {
        PrintErrorLine("QProcess::waitForStarted() failed");
        return false;
    }
    // A compiler that reads its input gets none instead of waiting for it.
    process->closeWriteChannel();
    // Waits without a time limit, and outside the critical section so that other threads can start
    // their compilers meanwhile.
    process->waitForFinished(-1);

    // Set under the lock below. Unnamed critical sections share one lock, so collecting results
    // also excludes process starts on other threads.
    bool bSuccess = false;
#pragma omp critical
    {
        if (sRequest.m_bShowCommand)
            std::printf("%s\n", strCommand.toLocal8Bit().constData());
        // Error output is appended after the whole standard output, so the order in which the
        // compiler mixed them is lost.
        sResult.m_strOutput = process->readAllStandardOutput().toStdString();
        sResult.m_strOutput += process->readAllStandardError().toStdString();

        const QDateTime after = FileModificationTime(strObject);
        // If the old object could not be deleted, it still exists after a failed compile, and only
        // a changed time counts as success.
        bSuccess = !after.isNull() && (before.isNull() || after != before);
        if (bSuccess && WritesAssemblyListing(ShaderPlatform(sRequest.m_sPlatform.m_nIndex)))
        {
            const QString strListing = FromPath(sRequest.m_strListingPath);
            std::string strText;
            if (ReadTextFile(strListing, strText))
            {
                // The count in sResult is replaced only if the listing contains one; otherwise it
                // keeps its earlier value.
                int nCount = 0;
                if (ReadInstructionCount(strText, nCount))
                    sResult.m_nInstructionCount = nCount;
                // The listing serves only for the count and is removed even when the source is
                // kept.
                RemoveFile(strListing);
            }
            else
            {
                PrintErrorLine("Failed to locate ASM file [%s]", sRequest.m_strListingPath.c_str());
            }
        }
    }
    return bSuccess;
}

// The source is removed after a failed compile as well, unless m_bKeepSource is set. If the folder
// cannot be made, the function returns before that and the source stays.
bool CompileShaderRequest(SShaderCompileResult& sResult, const SShaderCompileRequest& sRequest)
{
    QString strFolder;
    if (!MakeFolderOf(FromPath(sRequest.m_strObjectPath), strFolder))
    {
        PrintErrorLine("Failed to create output folder [%s]\n", strFolder.toLocal8Bit().constData());
        return false;
    }
    const bool bCompiled = RunShaderCompiler(sResult, sRequest);
    if (!sRequest.m_bKeepSource)
        RemoveFile(FromPath(sRequest.m_strSourcePath));
    return bCompiled;
}

// Gives a null time for an empty path, a missing file or a folder, which callers read as "no such
// file".
QDateTime FileModificationTime(const QString& strPath)
{
    const QFileInfo file(strPath);
    if (strPath.isEmpty() || !file.exists() || file.isDir())
        return QDateTime();
    return file.lastModified();
}

// Finds the first "// Approximate" comment and reads the number after it: "// Approximately 42
// instruction slots used" gives 42. On false, nCount is left unchanged.
bool ReadInstructionCount(const std::string& strListing, int& nCount)
{
    const size_t uiStart = strListing.find("// Approximate");
    if (uiStart == std::string::npos)
        return false;
    // Two words ("//" and the one beginning with "Approximate"), then the number.
    const char* pText = strListing.c_str() + uiStart;
    // Both inner loops stop at the terminating null, so a listing that ends early fails the digit
    // test below instead of reading past its end.
    for (int nWord = 0; nWord < 2; ++nWord)
    {
        while (IsBlank(*pText))
            ++pText;
        while (*pText != '\0' && !IsBlank(*pText))
            ++pText;
    }
    while (IsBlank(*pText))
        ++pText;
    const bool bNegative = *pText == '-';
    if (*pText == '-' || *pText == '+')
        ++pText;
    if (!IsDigit(*pText))
        return false;
    long long nValue = 0;
    for (; IsDigit(*pText); ++pText)
    {
        // Stops adding digits once the value exceeds INT_MAX, so nValue cannot overflow, while the
        // loop still passes over the rest. For 99999999999 it stops at 9999999999, which is then
        // cut to INT_MAX.
        if (nValue <= INT_MAX)
            nValue = nValue * 10 + (*pText - '0');
    }
    nValue = bNegative ? -nValue : nValue;
    nCount = nValue > INT_MAX ? INT_MAX : nValue < INT_MIN ? INT_MIN : static_cast<int>(nValue);
    return true;
}

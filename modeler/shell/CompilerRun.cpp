/*
 * Runs the Compiler as a child process and handles the files around it. A caller can make a
 * private folder for the settings and output, pass the settings file and a log path to Run, pick
 * the reasons out of the log with ProblemLines and bring the results over with CopyResults. The
 * methods share no state, so paths are passed each time.
 */
#include "shell/CompilerRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUuid>

CCompilerRun::SResult CCompilerRun::Run(const QString& strLauncher, const QString& strSettingsFile,
                                        const QString& strLog, const std::function<void()>& fnStep)
{
    SResult result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(strLog.isEmpty() ? QProcess::nullDevice() : strLog);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(strLauncher, QStringList{QStringLiteral("-compile"), strSettingsFile});
    result.bStarted = process.waitForStarted();
    // The other fields still have their defaults, no crash and exit code 0, so bStarted is what
    // marks this failure.
    if (!result.bStarted)
        return result;
    // No time-out: a large tree compiles for minutes.
    while (!process.waitForFinished(100) && process.state() != QProcess::NotRunning)
        if (fnStep)
            fnStep();
    result.bCrashed = process.exitStatus() != QProcess::NormalExit;
    // The exit code means something only when bCrashed is false, which is why Succeeded tests
    // both.
    result.nExitCode = process.exitCode();
    return result;
}

QStringList CCompilerRun::ProblemLines(const QString& strLog, int nMaxLines)
{
    QStringList lines;
    QFile log(strLog);
    if (!log.open(QIODevice::ReadOnly))
        return lines;
    while (!log.atEnd() && lines.size() < nMaxLines)
    {
        const QString strLine = QString::fromLocal8Bit(log.readLine()).trimmed();
        for (const char* pTag : {"<error>", "<fatal>", "<alert>", "<warning>"})
            if (strLine.contains(QLatin1String(pTag)))
            {
                lines << strLine;
                // A line holding two of the tags is listed once.
                break;
            }
    }
    return lines;
}

QString CCompilerRun::MakePrivateTempFolder()
{
    const QString strName = QUuid::createUuid().toString();
    QDir temp(QDir::tempPath());
    // mkdir fails if the name is already taken, so an existing folder is never reused.
    if (!temp.mkdir(strName))
        return QString();
    const QString strFolder = temp.filePath(strName);
    // The settings name the user's model paths: nobody else reads them.
    if (!QFile::setPermissions(strFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
    {
        // A folder that could not be restricted is removed again rather than handed out.
        QDir(strFolder).removeRecursively();
        return QString();
    }
    return strFolder + QLatin1Char('/');
}

CCompilerRun::SCopyResult CCompilerRun::CopyResults(const QString& strFrom, const QString& strTo,
                                                    const QSet<QString>& protectedFiles)
{
    SCopyResult result;
    const QStringList names = QDir(strFrom).entryList({QStringLiteral("*.tga"), QStringLiteral("*.vrt")}, QDir::Files);
    for (const QString& strName : names)
    {
        // protectedFiles is matched by exact text, so its entries must be cleaned absolute or
        // canonical paths, in the same letter case.
        const QString strDestination = QDir::cleanPath(QFileInfo(strTo + QLatin1Char('/') + strName).absoluteFilePath());
        // Through a link too: the file behind it is what would be lost.
        const QString strBehind = QFileInfo(strDestination).canonicalFilePath();
        // canonicalFilePath is empty when nothing exists at the destination, so that case is left
        // out of the second lookup.
        if (protectedFiles.contains(strDestination) || (!strBehind.isEmpty() && protectedFiles.contains(strBehind)))
        {
            result.kept << strName;
            continue;
        }
        // QFile::copy does not overwrite, so the old file goes first. If it cannot be removed, the
        // copy fails and the name lands in failed.
        if (QFile::exists(strDestination))
            QFile::remove(strDestination);
        if (QFile::copy(strFrom + QLatin1Char('/') + strName, strDestination))
            result.copied << strName;
        else
            result.failed << strName;
    }
    return result;
}

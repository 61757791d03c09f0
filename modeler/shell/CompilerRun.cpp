#include "shell/CompilerRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QUuid>

CCompilerRun::SResult CCompilerRun::Run(const QString& strLauncher, const QString& strSettingsFile,
                                        const std::function<void()>& fnStep)
{
    SResult result;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(strLauncher, QStringList{QStringLiteral("-compile"), strSettingsFile});
    result.bStarted = process.waitForStarted();
    if (!result.bStarted)
        return result;
    // No time-out: a large tree compiles for minutes.
    while (!process.waitForFinished(100) && process.state() != QProcess::NotRunning)
        if (fnStep)
            fnStep();
    result.bCrashed = process.exitStatus() != QProcess::NormalExit;
    result.nExitCode = process.exitCode();
    return result;
}

QString CCompilerRun::MakePrivateTempFolder()
{
    const QString strName = QUuid::createUuid().toString();
    QDir temp(QDir::tempPath());
    if (!temp.mkdir(strName))
        return QString();
    const QString strFolder = temp.filePath(strName);
    // The settings name the user's model paths: nobody else reads them.
    if (!QFile::setPermissions(strFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
    {
        QDir(strFolder).removeRecursively();
        return QString();
    }
    return strFolder + QLatin1Char('/');
}

QStringList CCompilerRun::CopyResults(const QString& strFrom, const QString& strTo)
{
    QStringList copied;
    const QStringList names = QDir(strFrom).entryList({QStringLiteral("*.tga"), QStringLiteral("*.vrt")}, QDir::Files);
    for (const QString& strName : names)
    {
        const QString strDestination = strTo + QLatin1Char('/') + strName;
        if (QFile::exists(strDestination))
            QFile::remove(strDestination);
        if (QFile::copy(strFrom + QLatin1Char('/') + strName, strDestination))
            copied << strName;
    }
    return copied;
}

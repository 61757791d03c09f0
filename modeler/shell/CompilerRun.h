#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// One run of the Compiler through its console launcher: the launcher is
// started with "-compile" and the settings file as an argument list (no
// shell), its output is dropped rather than piped (a chatty Compiler never
// blocks on a full pipe), and the caller's step runs about every 100 ms
// until it ends.
class CCompilerRun
{
public:
    struct SResult
    {
        bool bStarted = false;
        bool bCrashed = false;
        int nExitCode = 0;
        // Normal exit with code 0.
        bool Succeeded() const { return bStarted && !bCrashed && nExitCode == 0; }
    };

    static SResult Run(const QString& strLauncher, const QString& strSettingsFile, const std::function<void()>& fnStep);

    // A new folder "<temp>/{uuid}/" readable by its owner only; empty when
    // it cannot be made.
    static QString MakePrivateTempFolder();
    // Copies the "*.tga" and "*.vrt" files directly in strFrom into strTo
    // (a file there of the same name is replaced); the names of the files
    // copied, in the order copied.
    static QStringList CopyResults(const QString& strFrom, const QString& strTo);
};

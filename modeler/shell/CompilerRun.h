#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// One run of the Compiler through its console launcher: the launcher is
// started with "-compile" and the settings file as an argument list (no
// shell), its output goes to a log file rather than a pipe (a chatty
// Compiler never blocks on a full pipe, and its reasons can be read after),
// and the caller's step runs about every 100 ms until it ends.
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

    // strLog receives the launcher's standard output and error (empty: dropped).
    static SResult Run(const QString& strLauncher, const QString& strSettingsFile, const QString& strLog,
                       const std::function<void()>& fnStep);

    // The Compiler's error and warning lines in a log Run wrote, in order,
    // each without its line end; at most nMaxLines of them.
    static QStringList ProblemLines(const QString& strLog, int nMaxLines);

    // A new folder "<temp>/{uuid}/" readable by its owner only; empty when
    // it cannot be made.
    static QString MakePrivateTempFolder();

    struct SCopyResult
    {
        // The names copied, in the order copied.
        QStringList copied;
        // The names not copied because the file there is one the model
        // uses (never replaced).
        QStringList kept;
        // The names whose copy failed.
        QStringList failed;
    };
    // Copies the "*.tga" and "*.vrt" files directly in strFrom into strTo (a
    // file there of the same name is replaced unless its cleaned absolute
    // path, or the canonical path of the file it is, is in protectedFiles).
    static SCopyResult CopyResults(const QString& strFrom, const QString& strTo, const QSet<QString>& protectedFiles);
};

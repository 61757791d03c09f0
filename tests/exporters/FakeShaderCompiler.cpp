/*
 * Builds a shell script that stands in for a shader compiler, together with a data folder it works
 * from. The constructor stores the prepared object, listing and output texts there; when run, the
 * script copies them to the paths named on its command line and records its arguments. Runs()
 * reads those records back. The script exits with 0 in each case, so a failure can show only in
 * its output texts or in files it does not write.
 */
#include "FakeShaderCompiler.h"

#include <QDir>
#include <QFile>

namespace
{
bool WriteFile(const QString& strPath, const std::string& strText)
{
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(strText.data(), qint64(strText.size())) == qint64(strText.size());
}
} // namespace

CFakeShaderCompiler::CFakeShaderCompiler(const QString& strFolder, const QString& strName,
                                         const SFakeCompilerBehaviour& sBehaviour)
    : m_strFolder(QDir(strFolder).filePath(strName + QStringLiteral(".data")))
    , m_strPath(QDir(strFolder).filePath(strName))
{
    // Creating "runs" also creates the data folder above it, which the files below need.
    const QDir data(m_strFolder);
    if (!QDir().mkpath(data.filePath(QStringLiteral("runs"))))
        return;
    bool bWritten = true;
    // When the file is not written, the script's -f test fails and it produces no object.
    // WriteFile stands before bWritten so that it runs even after an earlier failure.
    if (sBehaviour.m_bWritesObject)
        bWritten = WriteFile(data.filePath(QStringLiteral("object")), "compiled shader\n") && bWritten;
    if (sBehaviour.m_bWritesListing)
        bWritten = WriteFile(data.filePath(QStringLiteral("listing")), sBehaviour.m_strListing) && bWritten;
    bWritten = WriteFile(data.filePath(QStringLiteral("stdout")), sBehaviour.m_strStdout) && bWritten;
    bWritten = WriteFile(data.filePath(QStringLiteral("stderr")), sBehaviour.m_strStderr) && bWritten;

    // With -p the output keeps the stored object's modification time; plain cp gives it the time
    // of the run.
    const std::string strCopy = sBehaviour.m_bKeepsObjectTime ? "cp -p" : "cp";
    // Each run writes to a file named after its process ID, one argument per line. Output paths
    // are found through the preceding argument: "-o out" sets object to "out".
    const std::string strScript = "#!/bin/sh\n"
                                  "data='" + m_strFolder.toStdString() + "'\n"
                                  "record=\"$data/runs/$$\"\n"
                                  ": > \"$record\"\n"
                                  "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$record\"; done\n"
                                  "previous=; object=; listing=\n"
                                  "for a in \"$@\"; do\n"
                                  "  case \"$previous\" in\n"
                                  "    /Fo|-o) object=$a ;;\n"
                                  "    /Fc) listing=$a ;;\n"
                                  "  esac\n"
                                  "  previous=$a\n"
                                  "done\n"
                                  "if [ -f \"$data/object\" ] && [ -n \"$object\" ]; then " + strCopy + " \"$data/object\" \"$object\"; fi\n"
                                  "if [ -f \"$data/listing\" ] && [ -n \"$listing\" ]; then cp \"$data/listing\" \"$listing\"; fi\n"
                                  "cat \"$data/stdout\"\n"
                                  "cat \"$data/stderr\" >&2\n"
                                  "exit 0\n";
    bWritten = WriteFile(m_strPath, strScript) && bWritten;
    m_bValid = bWritten && QFile::setPermissions(m_strPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString CFakeShaderCompiler::ObjectCopy() const
{
    return QDir(m_strFolder).filePath(QStringLiteral("object"));
}

// Sorted by file name, that is by process ID as text, which need not be the order in which the
// runs started.
std::vector<QStringList> CFakeShaderCompiler::Runs() const
{
    std::vector<QStringList> vRuns;
    const QDir runs(QDir(m_strFolder).filePath(QStringLiteral("runs")));
    for (const QString& strRun : runs.entryList(QDir::Files, QDir::Name))
    {
        QFile file(runs.filePath(strRun));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QStringList arguments = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        arguments.removeLast(); // behind the last line feed
        vRuns.push_back(arguments);
    }
    return vRuns;
}

#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// A stand-in for a platform's shader compiler: a shell script in a folder of
// its own that records its arguments, writes the file named behind "/Fo" or
// "-o" and the listing named behind "/Fc" (each only when given a text), and
// prints its texts on standard output and standard error.
struct SFakeCompilerBehaviour
{
    bool        m_bWritesObject = true;
    // The object takes the time stamp of the fake's own copy, as a rewrite
    // within one tick of a coarse file system clock would.
    bool        m_bKeepsObjectTime = false;
    bool        m_bWritesListing = true;
    std::string m_strListing = "; listing\n// Approximate 47 instruction slots used\n";
    std::string m_strStdout;
    std::string m_strStderr;
};

class CFakeShaderCompiler
{
public:
    // Writes the script into strFolder/strName (a new folder) and makes it executable.
    CFakeShaderCompiler(const QString& strFolder, const QString& strName, const SFakeCompilerBehaviour& sBehaviour);

    bool IsValid() const { return m_bValid; }
    const QString& Path() const { return m_strPath; }
    // The arguments of every run so far (order of runs not kept).
    std::vector<QStringList> Runs() const;
    // The fake's copy of the object it writes.
    QString ObjectCopy() const;

private:
    QString m_strFolder;
    QString m_strPath;
    bool    m_bValid = false;
};

/*
 * Puts together the program path and argument list for two kinds of exporter without starting
 * either. Both place the option words first and the raw files last, and each file stays one
 * argument, so blanks in its path do not split it.
 */
#include "export/ExporterCommand.h"

#include "export/ProgramFileName.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace
{
// Appends to the words already there, splitting without a shell: -a "b c" adds -a and b c, and an
// empty text adds nothing.
void AppendWords(const std::string& strText, std::vector<std::string>& vArguments)
{
    const QStringList words = QProcess::splitCommand(QString::fromStdString(strText));
    for (const QString& strWord : words)
        vArguments.push_back(strWord.toStdString());
}
} // namespace

SExporterCommand BuildUtilityExporterCommand(const std::string& strAppFolder, const std::string& strSwitches,
                                             bool bNormalMapDxt5n, const std::vector<std::string>& vRawFiles)
{
    SExporterCommand command;
    command.m_strProgram = strAppFolder + "/" + HostProgramFileName("VRT_7x_Exporter.exe");
    AppendWords(strSwitches, command.m_vArguments);
    if (bNormalMapDxt5n)
        command.m_vArguments.push_back("-dxtn");
    command.m_vArguments.insert(command.m_vArguments.end(), vRawFiles.begin(), vRawFiles.end());
    return command;
}

SExporterCommand BuildMeshExporterCommand(const std::string& strExportersFolder,
                                          const SExporterDescriptor& descriptor,
                                          const std::vector<std::string>& vRawFiles)
{
    const std::string strFile = HostProgramFileName(descriptor.m_strExecutable + ".exe");
    // Resolves a relative folder now, so a later change of the current directory does not affect
    // the program path.
    const std::string strFolder = QFileInfo(QString::fromStdString(strExportersFolder)).absoluteFilePath().toStdString();
    SExporterCommand command;
    const std::string strWide = strFolder + "/x64/" + strFile;
    // Only the x64 path is tested; the fallback is returned whether or not a file lies there.
    command.m_strProgram = QFileInfo::exists(QString::fromStdString(strWide)) ? strWide : strFolder + "/" + strFile;
    AppendWords(descriptor.m_strExtraArguments, command.m_vArguments);
    command.m_vArguments.insert(command.m_vArguments.end(), vRawFiles.begin(), vRawFiles.end());
    return command;
}

/*
 * Turns the dialog's fields into a program path and an argument list for the shader tool. The
 * options text is split first, so a problem in it ends the build before any argument is added.
 */
#include "dialogs/ExtraCompileCommand.h"

#include "dialogs/SplitOptionsText.h"
#include "export/ProgramFileName.h"

#include <QDir>

#include <utility>

QString ExtraCompileToolPath(const std::string& strAppFolder)
{
    return QString::fromStdString(strAppFolder + "/../exporters/" + HostProgramFileName("kz_usc.exe"));
}

SExtraCompileCommand BuildExtraCompileCommand(const SExtraCompileFields& fields, const std::string& strAppFolder)
{
    using E = SExtraCompileFields;
    // The table order, not the enum order, fixes the order of the arguments: DX11 and PS3 give -p
    // dx11 -p ps3.
    static const std::pair<E::EPlatform, const char*> kToolPlatforms[] = {
        {E::PLATFORM_DX9, "dx9"},   {E::PLATFORM_DX11, "dx11"},     {E::PLATFORM_OPENGL, "glsl"},
        {E::PLATFORM_360, "360"},   {E::PLATFORM_PS3, "ps3"},       {E::PLATFORM_OTHER1, "other1"},
        {E::PLATFORM_OTHER2, "other2"},
    };

    SExtraCompileCommand command;
    command.m_strProgram = ExtraCompileToolPath(strAppFolder);
    QStringList vOptions;
    // On failure the command carries the program and the problem text but no arguments.
    if (!SplitOptionsText(fields.m_strOptions, vOptions, command.m_strProblem))
        return command;

    QStringList& vArguments = command.m_vArguments;
    for (const auto& [ePlatform, pName] : kToolPlatforms)
        if (fields.m_abPlatforms[ePlatform])
            vArguments << QStringLiteral("-p") << QString::fromLatin1(pName);
    vArguments << vOptions;
    if (!fields.m_strExtraCode.isEmpty())
        vArguments << QStringLiteral("-extra") << fields.m_strExtraCode;
    // The empty test matters because QDir takes an empty path as the current directory.
    if (!fields.m_strPathDirectory.isEmpty())
        vArguments << QStringLiteral("-override_include_path") << QDir(fields.m_strPathDirectory).absolutePath();
    vArguments << QStringLiteral("-recurse") << QDir(fields.m_strDirectory).absolutePath();
    return command;
}

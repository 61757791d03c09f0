/*
 * Builds the converter's command line from a set of switches, and runs the tool to its end. The
 * arguments travel as a list of whole strings, so a path with blanks needs no quoting.
 */
#include "materials/TextureConverterRun.h"

#include "run/ExporterConsole.h"

#include <QProcess>
#include <QString>
#include <QStringList>

std::vector<std::string> STextureConversion::Arguments() const
{
    std::vector<std::string> vArguments;
    if (m_bSeparateAlpha)
    {
        // Inverting is passed on only together with separating; alone it has no effect.
        vArguments.emplace_back("-separate_alpha");
        if (m_bInvertAlpha)
            vArguments.emplace_back("-invert_alpha");
    }
    if (m_bFlipGreen)
        vArguments.emplace_back("-flip_green");
    if (m_bNormalMap)
    {
        vArguments.emplace_back("-is_normal");
        // Forcing is tested first, so with both height switches set only "-force_height" is
        // passed.
        if (m_bForceHeight)
            vArguments.emplace_back("-force_height");
        else if (m_bCreateHeight)
            vArguments.emplace_back("-create_height");
    }
    if (m_bColorAdjustment)
    {
        // Colour and amount follow as two plain arguments: colour 255 with amount 0.5 gives
        // "-color_adj", "255", "0.5".
        vArguments.emplace_back("-color_adj");
        vArguments.push_back(FormatText("%u", m_uiColor));
        vArguments.push_back(FormatText("%g", static_cast<double>(m_fAmount)));
    }
    vArguments.push_back(m_strSource);
    vArguments.push_back(m_strDestination);
    return vArguments;
}

bool RunTextureConverter(const std::string& strProgram, const std::vector<std::string>& vArguments)
{
    QStringList arguments;
    for (const std::string& strArgument : vArguments)
        arguments << QString::fromStdString(strArgument);
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice( ));
    process.setStandardErrorFile(QProcess::nullDevice( ));
    process.start(QString::fromStdString(strProgram), arguments);
    if (!process.waitForStarted(-1))
        return false;
    process.waitForFinished(-1);
    // An exit code means something only after a normal exit, so a crashed converter is ruled out
    // first.
    return process.exitStatus( ) == QProcess::NormalExit && process.exitCode( ) == 0;
}

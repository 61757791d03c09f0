/*
 * Resolves the compiler of a shader platform from the user's settings, falling back to the
 * platform table, and reads and writes whole text files for the shader steps. A compiler check
 * takes the path through three stages: the stored or default value, the expansion of its %NAME%
 * references, then a look at the disk. No path is kept between calls, so a changed setting or
 * variable takes effect at the next one.
 */
#include "shaders/ShaderCompiler.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <cstdio>
#include <cstring>

const char* const SHADER_COMPILER_SETTINGS_ORGANIZATION = "Tamrel, Inc.";
const char* const SHADER_COMPILER_SETTINGS_APPLICATION = "VerdaxionCompiler";

QString ShaderCompilerSettingsKey(ShaderPlatform ePlatform)
{
    return QStringLiteral("preferences/m_") + QString::fromLatin1(GetShaderPlatformInfo(ePlatform).m_strSettingsKey);
}

QString ShaderCompilerPath(ShaderPlatform ePlatform)
{
    const QSettings settings(QString::fromLatin1(SHADER_COMPILER_SETTINGS_ORGANIZATION),
                             QString::fromLatin1(SHADER_COMPILER_SETTINGS_APPLICATION));
    const QString strDefault = QString::fromLatin1(GetShaderPlatformInfo(ePlatform).m_strDefaultCompilerPath);
    return ExpandEnvironmentReferences(settings.value(ShaderCompilerSettingsKey(ePlatform), strDefault).toString());
}

QString ExpandEnvironmentReferences(const QString& strText)
{
    static const QRegularExpression s_reference(QStringLiteral("%([^%]+)%"));
    QString strResult = strText;
    qsizetype nFrom = 0;
    for (;;)
    {
        const QRegularExpressionMatch match = s_reference.match(strResult, nFrom);
        if (!match.hasMatch())
            return strResult;
        const QString strValue = QString::fromLocal8Bit(qgetenv(match.captured(1).toLocal8Bit().constData()));
        strResult.replace(match.capturedStart(), match.capturedLength(), strValue);
        // The search goes on behind the inserted value, so a variable whose value holds its own
        // reference cannot loop forever. With A set to "%B%", the text "%A%/x" becomes "%B%/x" and
        // nFrom is 3, where no reference is left.
        nFrom = match.capturedStart() + strValue.size();
    }
}

bool CheckShaderCompiler(ShaderPlatform ePlatform)
{
    if (ePlatform == OpenGL_GLSL)
        return true;
    const QString strPath = ShaderCompilerPath(ePlatform);
    // A folder cannot be started as a compiler, so only a file passes.
    if (strPath.isEmpty() || !QFileInfo(strPath).isFile())
        return false;
    std::printf("Using compiler [ %s ] for [ %s ]\n", strPath.toLocal8Bit().constData(),
                GetShaderPlatformInfo(ePlatform).m_strName);
    return true;
}

bool ReadTextFile(const QString& strPath, std::string& strText)
{
    strText.clear();
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QByteArray contents = file.readAll();
    strText.assign(contents.constData(), static_cast<size_t>(contents.size()));
    return true;
}

bool WriteTextFile(const QString& strPath, const std::string& strText)
{
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    const size_t nLength = std::strlen(strText.c_str());
    const bool bWritten = file.write(strText.c_str(), static_cast<qint64>(nLength)) == static_cast<qint64>(nLength);
    // Closing writes out what is still buffered, so the error state is read after it. The byte
    // count from write alone would miss a disk that fills up at this point.
    file.close();
    return bWritten && file.error() == QFileDevice::NoError;
}

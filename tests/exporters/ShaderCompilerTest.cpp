/*
 * Tests how a platform's shader compiler path is found and checked, and how shader text is written
 * and read. A path comes from the settings store or, without a stored key, from a default; then
 * its %NAME% references are replaced from the environment. The check accepts a path only if a file
 * is there, and a requested platform whose check fails is switched off in the exporter config.
 * Settings path and environment belong to the whole process, so helper objects change them for one
 * test and put them back.
 */
#include "shaders/ShaderCompiler.h"
#include "shaders/ShaderGate.h"
#include "run/Vrt70ExporterConfig.h"

#include "ScratchSettingsStore.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

namespace
{
// Sets an environment variable for the life of the object.
class CScopedEnvironment
{
public:
    CScopedEnvironment(const char* strName, const QByteArray& value) : m_strName(strName)
    {
        // Both reads must come before qputenv overwrites the value. The flag is needed because an
        // unset variable and an empty one both read as empty bytes.
        m_bWasSet = qEnvironmentVariableIsSet(strName);
        m_previous = qgetenv(strName);
        qputenv(strName, value);
    }
    // A variable that was not there before is removed, not left behind empty.
    ~CScopedEnvironment()
    {
        if (m_bWasSet)
            qputenv(m_strName, m_previous);
        else
            qunsetenv(m_strName);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* m_strName;
    QByteArray m_previous;
    bool m_bWasSet = false;
};

class ShaderCompilerTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_store.IsValid()); }

    // Makes an empty file without the right to execute, which is enough because the check only
    // asks whether a file exists.
    QString MakeFakeCompiler(const QString& strName) const
    {
        const QString strPath = QDir(m_store.Path()).filePath(strName);
        QFile file(strPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return strPath;
    }

    CScratchSettingsStore m_store;
};
} // namespace

TEST(ExpandEnvironmentReferencesTest, ReplacesEveryReference)
{
    const CScopedEnvironment first("VRT_TEST_FIRST", "/opt/sdk");
    const CScopedEnvironment second("VRT_TEST_SECOND", "bin");
    const CScopedEnvironment recursive("VRT_TEST_RECURSIVE", "%VRT_TEST_FIRST%");
    // Keeps the surrounding environment from supplying a value for the unset case.
    qunsetenv("VRT_TEST_UNSET");
    struct SCase
    {
        const char* m_strText;
        const char* m_strExpected;
    };
    // An unset name is replaced by nothing, so "%VRT_TEST_UNSET%/Bin" becomes "/Bin". Text with no
    // name between two percent signs stays as it is, as in "100%" and "%%".
    const SCase aCases[] = {
        {"%VRT_TEST_FIRST%/%VRT_TEST_SECOND%/fxc", "/opt/sdk/bin/fxc"},
        {"%VRT_TEST_FIRST%%VRT_TEST_SECOND%", "/opt/sdkbin"},
        {"%VRT_TEST_FIRST%:%VRT_TEST_FIRST%", "/opt/sdk:/opt/sdk"},
        {"%VRT_TEST_UNSET%/Bin/win32/fxc.exe", "/Bin/win32/fxc.exe"},
        {"%VRT_TEST_RECURSIVE%/x", "%VRT_TEST_FIRST%/x"}, // an inserted value is not expanded again
        {"100%", "100%"},
        {"%%", "%%"},
        {"a%b", "a%b"},
        {"", ""},
    };
    for (const SCase& testCase : aCases)
        EXPECT_EQ(ExpandEnvironmentReferences(QString::fromLatin1(testCase.m_strText)),
                  QString::fromLatin1(testCase.m_strExpected))
            << testCase.m_strText;
}

TEST_F(ShaderCompilerTest, DefaultsApplyOnlyWithoutAStoredKey)
{
    const CScopedEnvironment xedk("XEDK", "/sdk/xenon");
    EXPECT_EQ(ShaderCompilerSettingsKey(Xbox_360), QStringLiteral("preferences/m_strShaderCompilerXB360"));
    // This default contains a reference to XEDK, so the variable's value appears at its front.
    EXPECT_EQ(ShaderCompilerPath(Xbox_360), QStringLiteral("/sdk/xenon/Bin/win32/fxc.exe"));
    EXPECT_EQ(ShaderCompilerPath(DirectX_9), QStringLiteral("C:/Program Files (x86)/Windows Kits/8.0/bin/x64/fxc.exe"));

    m_store.SetCompilerPath(DirectX_9, QString(""));
    EXPECT_EQ(ShaderCompilerPath(DirectX_9), QString()); // a stored empty value beats the default
    m_store.SetCompilerPath(Xbox_360, QStringLiteral("%XEDK%/tools/%XEDK%.exe"));
    EXPECT_EQ(ShaderCompilerPath(Xbox_360), QStringLiteral("/sdk/xenon/tools//sdk/xenon.exe"));
    // Still the default, since each platform has its own key and none was stored for this one.
    EXPECT_EQ(ShaderCompilerPath(DirectX_11), QStringLiteral("C:/Program Files (x86)/Windows Kits/8.0/bin/x64/fxc.exe"));
}

TEST_F(ShaderCompilerTest, CheckShaderCompilerNeedsAnExistingFile)
{
    const QString strCompiler = MakeFakeCompiler(QStringLiteral("fxc"));
    m_store.SetCompilerPath(DirectX_11, strCompiler);
    m_store.SetCompilerPath(DirectX_9, m_store.Path()); // a folder is no compiler
    m_store.SetCompilerPath(PlayStation_3, QString(""));

    testing::internal::CaptureStdout();
    // Passes with nothing stored and prints nothing.
    EXPECT_TRUE(CheckShaderCompiler(OpenGL_GLSL));
    EXPECT_TRUE(CheckShaderCompiler(DirectX_11));
    EXPECT_FALSE(CheckShaderCompiler(DirectX_9));
    EXPECT_FALSE(CheckShaderCompiler(PlayStation_3));
    // Only the accepted compiler is reported; the two refusals are silent at this level.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Using compiler [ " + strCompiler.toStdString() + " ] for [ DirectX_11 ]\n");
}

TEST_F(ShaderCompilerTest, RequestedPlatformsWithoutACompilerAreWithdrawn)
{
    m_store.SetCompilerPath(Xbox_One, MakeFakeCompiler(QStringLiteral("durango_fxc")));
    m_store.SetCompilerPath(Xbox_360, QStringLiteral("/nonexistent/fxc"));
    SVrt70ExporterConfig config;
    config.m_abPlatforms[Xbox_360] = true;
    config.m_abPlatforms[Xbox_One] = true;
    EXPECT_TRUE(RequestsSeveralPlatforms(config));

    testing::internal::CaptureStdout();
    EXPECT_TRUE(CheckRequestedShaderCompilers(config));
    const std::string strOutput = testing::internal::GetCapturedStdout();
    // Position 0 shows that the error for Xbox_360 comes before the line for Xbox_One.
    EXPECT_EQ(strOutput.find("\n[Error]: Cannot locate the Xbox_360 shader compiler (most likely error is that the "
                             "SDK for that platform is not installed). Try editing Compiler location manually in "
                             "Compiler app: Edit->Preferences->Shader Compilers\n"),
              0u)
        << strOutput;
    EXPECT_NE(strOutput.find("for [ Xbox_One ]"), std::string::npos);
    EXPECT_FALSE(config.m_abPlatforms[Xbox_360]);
    EXPECT_TRUE(config.m_abPlatforms[Xbox_One]);
    EXPECT_TRUE(RequestsAnyPlatform(config));
    EXPECT_FALSE(RequestsSeveralPlatforms(config));

    SVrt70ExporterConfig none;
    none.m_abPlatforms[Xbox_360] = true;
    testing::internal::CaptureStdout();
    // With the only requested platform withdrawn nothing is left to compile, so the result is
    // false.
    EXPECT_FALSE(CheckRequestedShaderCompilers(none));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(RequestsAnyPlatform(none));
}

TEST(ShaderCompilerFilesTest, TextFilesRoundTrip)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString strPath = scratch.filePath(QStringLiteral("shader.fx"));
    std::string strText("line 1\nline 2");
    // The text read back ends at the zero byte. The test does not show whether writing or reading
    // cuts it.
    ASSERT_TRUE(WriteTextFile(strPath, strText + std::string(1, '\0') + "after the zero"));
    std::string strRead = "old";
    ASSERT_TRUE(ReadTextFile(strPath, strRead));
    EXPECT_EQ(strRead, strText);

    ASSERT_TRUE(WriteTextFile(strPath, "short"));
    ASSERT_TRUE(ReadTextFile(strPath, strRead));
    EXPECT_EQ(strRead, "short"); // the file was emptied first

    EXPECT_FALSE(ReadTextFile(scratch.filePath(QStringLiteral("missing.fx")), strRead));
    // A failed read empties the string and does not leave "short" in it.
    EXPECT_EQ(strRead, "");
    EXPECT_FALSE(WriteTextFile(scratch.filePath(QStringLiteral("no/such/folder.fx")), "x"));
}

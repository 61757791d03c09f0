// Include expansion of shader templates: where includes are searched, how
// names are cut from the line, the line bookkeeping, and the failures that
// empty the whole result (unreadable file, endless nesting).

#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "shaders/ShaderPreprocessor.h"

using namespace Verdaxion;

namespace
{

class ShaderPreprocessor : public ::testing::Test
{
protected:
    void SetUp(void) override
    {
        ASSERT_TRUE(m_cScratch.isValid( ));
        m_strRoot = m_cScratch.path( ).toStdString( ) + "/";
    }

    // Writes a file under the scratch folder, creating its folders.
    void Write(const std::string& strRelative, const std::string& strText)
    {
        const QString strPath = QString::fromStdString(m_strRoot + strRelative);
        ASSERT_TRUE(QDir( ).mkpath(QFileInfo(strPath).absolutePath( )));
        QFile cFile(strPath);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write(strText.data( ), qint64(strText.size( )));
    }

    // Expands strText as if it came from strSource under the scratch folder;
    // the console output lands in m_strConsole.
    std::string Expand(const std::string& strText, const std::string& strSource = "src/main.fx",
                       const std::string& strIncludeFolder = std::string( ))
    {
        testing::internal::CaptureStdout( );
        const std::string strResult = PreprocessIncludes(m_strRoot + strSource, strText, strIncludeFolder);
        m_strConsole = testing::internal::GetCapturedStdout( );
        return strResult;
    }

    QTemporaryDir   m_cScratch;
    std::string     m_strRoot;
    std::string     m_strConsole;
};

} // namespace

TEST_F(ShaderPreprocessor, IncludesAreReplacedByTheFileLines)
{
    Write("src/beside.h", "b1\nb2\n");
    Write("src/angle.h", "a1\n");
    Write("src/empty.h", "");
    Write("src/nofeed.h", "n1");
    const struct { const char* m_pText; const char* m_pExpected; } c_asCases[] =
    {
        { "x\n#include \"beside.h\"\ny\n", "x\nb1\nb2\ny\n" },
        { "#include <angle.h>\n", "a1\n" },
        { "// #include \"angle.h\" in a comment\n", "a1\n" },
        { "x\n#include \"empty.h\"\n#include \"angle.h\"\ny\n", "x\na1\ny\n" },
        { "#include \"nofeed.h\"\ny\n", "n1y\n" },
        { "#include \"beside.h\"", "b1\nb2\n" },
        { "no feed", "no feed" },
        { "x\nlast", "x\nlast" },
        { "#include \"missing.h\"\ny\n", "#include \"missing.h\"\ny\n" },
        { "#include <angle.h\n", "#include <angle.h\n" },  // the name runs to the line feed: not found
    };
    for (const auto& sCase : c_asCases)
        EXPECT_EQ(sCase.m_pExpected, Expand(sCase.m_pText)) << sCase.m_pText;
    EXPECT_EQ("", m_strConsole);
    EXPECT_EQ("", Expand(""));
}

TEST_F(ShaderPreprocessor, SearchOrderAndSubfolders)
{
    Write("inc/common.h", "from include folder\n");
    Write("src/common.h", "from source folder\n");
    Write("src/only_here.h", "source only\n");
    EXPECT_EQ("from include folder\nsource only\n",
              Expand("#include \"common.h\"\n#include \"only_here.h\"\n", "src/main.fx", m_strRoot + "inc"));
    EXPECT_EQ("from source folder\n", Expand("#include \"common.h\"\n"));

    // lib/outer.h includes inner.h by name only: found through the folder
    // added for "lib/outer.h"; folder parts count from the source's folder.
    Write("src/lib/outer.h", "outer\n#include \"inner.h\"\n");
    Write("src/lib/inner.h", "inner\n#include <lib/deep/leaf.h>\n");
    Write("src/lib/deep/leaf.h", "leaf\n#include \"twig.h\"\n");
    Write("src/lib/deep/twig.h", "twig\n");
    EXPECT_EQ("outer\ninner\nleaf\ntwig\nend\n", Expand("#include \"lib/outer.h\"\nend\n"));
    EXPECT_EQ("", m_strConsole);

    // A name of its own folder only; the absolute path works as written.
    Write("abs.h", "absolute\n");
    EXPECT_EQ("absolute\n", Expand("#include \"" + m_strRoot + "abs.h\"\n"));
}

TEST_F(ShaderPreprocessor, MalformedLinesKeepTheirPlaceAndCountExpandedLines)
{
    Write("src/two.h", "t1\nt2\n");
    // Behind the last quote only the line feed could be a name: none here.
    const std::string strText = "#include \"two.h\"\n#include nothing\n#include \"\"";
    EXPECT_EQ("t1\nt2\n#include nothing\n#include \"\"", Expand(strText));
    const std::string strSource = m_strRoot + "src/main.fx";
    EXPECT_EQ("\n[Error]: Malformed #include directive, line 2 of [" + strSource + "]\n\n" +
              "\n[Error]: Malformed #include directive, line 3 of [" + strSource + "]\n\n", m_strConsole);
}

TEST_F(ShaderPreprocessor, FailuresEmptyTheWholeResult)
{
    // A folder where the include is searched exists but cannot be read as a file.
    ASSERT_TRUE(QDir( ).mkpath(QString::fromStdString(m_strRoot + "src/folder.h")));
    EXPECT_EQ("", Expand("x\n#include \"folder.h\"\n"));
    EXPECT_NE(std::string::npos, m_strConsole.find("[Error]: Failed to read include file [" + m_strRoot + "src/folder.h] included from [" +
                                                   m_strRoot + "src/main.fx]\n"));

    Write("src/self.h", "s\n#include \"self.h\"\n");
    EXPECT_EQ("", Expand("#include \"self.h\"\n"));
    EXPECT_EQ("\n[Error]: Include nesting deeper than 64 levels at [" + m_strRoot + "src/self.h] included from [" + m_strRoot +
              "src/self.h]\n\n", m_strConsole);

    // 64 levels are still followed.
    for (int i = 1; i < 64; ++i)
        Write("src/n" + std::to_string(i) + ".h", "#include \"n" + std::to_string(i + 1) + ".h\"\n");
    Write("src/n64.h", "bottom\n");
    EXPECT_EQ("bottom\n", Expand("#include \"n1.h\"\n"));
}

TEST_F(ShaderPreprocessor, FileWritesOnlyAnExpandedText)
{
    Write("src/a.h", std::string(10000, 'a') + "\n");
    Write("src/main.fx", "#include \"a.h\"\n" + std::string(9000, 'm'));
    const std::string strOut = m_strRoot + "out.txt";
    EXPECT_TRUE(PreprocessFile(m_strRoot + "src/main.fx", strOut, std::string( )));
    QFile cOut(QString::fromStdString(strOut));
    ASSERT_TRUE(cOut.open(QIODevice::ReadOnly));
    EXPECT_EQ(std::string(10000, 'a') + "\n" + std::string(9000, 'm'), cOut.readAll( ).toStdString( ));
    cOut.close( );

    Write("src/empty.fx", "");
    testing::internal::CaptureStdout( );
    EXPECT_FALSE(PreprocessFile(m_strRoot + "src/empty.fx", m_strRoot + "empty.out", std::string( )));
    EXPECT_FALSE(PreprocessFile(m_strRoot + "src/none.fx", m_strRoot + "none.out", std::string( )));
    EXPECT_EQ("\n[Error]: Failed to open [" + m_strRoot + "src/none.fx]\n", testing::internal::GetCapturedStdout( ));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_strRoot + "empty.out")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_strRoot + "none.out")));
}

/*
 * Runs the exporter's path, folder and file helpers against real files. Tests that touch the disk
 * work in a QTemporaryDir of their own, which is deleted when it goes out of scope, so they share
 * no state and can run in any order.
 */
#include "ExporterFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace
{
// ASSERT_TRUE leaves this helper but not the calling test, so after a failed open the test is
// marked as failed and still goes on. The file is closed, and so flushed, when the QFile goes out
// of scope.
void WriteFile(const QString& strPath, const QByteArray& contents)
{
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}
} // namespace

TEST(ExporterFilesTest, PathPartsTakeBothSeparators)
{
    struct SCase
    {
        const char* m_strPath;
        const char* m_strFolder;
        const char* m_strName;
    };
    // The last separator of either kind decides, and it stays with the folder, so folder plus name
    // give the input again. "a/b\\c.d" is cut after the backslash. A path that ends in a separator
    // has an empty name.
    const SCase aCases[] = {
        {"tree.xml", "", "tree.xml"},
        {"a/b\\c.d", "a/b\\", "c.d"},
        {"a\\b/c", "a\\b/", "c"},
        {"/abs/", "/abs/", ""},
        {"", "", ""},
    };
    for (const SCase& testCase : aCases)
    {
        EXPECT_EQ(FolderOf(QString::fromLatin1(testCase.m_strPath)), QString::fromLatin1(testCase.m_strFolder))
            << testCase.m_strPath;
        EXPECT_EQ(FileNameOf(QString::fromLatin1(testCase.m_strPath)), QString::fromLatin1(testCase.m_strName))
            << testCase.m_strPath;
    }
    EXPECT_EQ(StripExtension(QStringLiteral("x_vs.fx"), '.'), QStringLiteral("x_vs"));
    // The cut is at the last mark, so "a.b.c" loses ".c" alone. Text without the mark comes back
    // unchanged.
    EXPECT_EQ(StripExtension(QStringLiteral("a.b.c"), '.'), QStringLiteral("a.b"));
    EXPECT_EQ(StripExtension(QStringLiteral("plain"), '.'), QStringLiteral("plain"));
    EXPECT_EQ(StripExtension(QStringLiteral("x_vs.fx"), '_'), QStringLiteral("x"));
}

TEST(ExporterFilesTest, FileOperations)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString strFile = scratch.filePath(QStringLiteral("f.txt"));
    EXPECT_FALSE(FileExists(strFile));
    EXPECT_FALSE(FileExists(QString()));
    WriteFile(strFile, "x");
    EXPECT_TRUE(FileExists(strFile));
    EXPECT_TRUE(FileExists(scratch.path())); // a folder counts

    const QString strDeep = scratch.filePath(QStringLiteral("a/b/c"));
    EXPECT_TRUE(MakePath(strDeep));
    EXPECT_TRUE(QDir(strDeep).exists());
    EXPECT_TRUE(MakePath(strDeep)); // already there
    EXPECT_FALSE(MakePath(strFile + QStringLiteral("/sub"))); // below a file

    EXPECT_TRUE(RemoveFile(strFile));
    EXPECT_FALSE(FileExists(strFile));
    EXPECT_FALSE(RemoveFile(strFile));
}

TEST(ExporterFilesTest, ReadTextLineKeepsLineFeedsAndEndsAfterTheLastLine)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString strPath = scratch.filePath(QStringLiteral("lines.txt"));
    // The last line has no line feed, so its text comes back bare. An empty line arrives as "\n",
    // which keeps it apart from the end of the file, where the call returns false.
    WriteFile(strPath, "first\n\nlast");
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::string strLine;
    ASSERT_TRUE(ReadTextLine(file, strLine));
    EXPECT_EQ(strLine, "first\n");
    ASSERT_TRUE(ReadTextLine(file, strLine));
    EXPECT_EQ(strLine, "\n");
    ASSERT_TRUE(ReadTextLine(file, strLine));
    EXPECT_EQ(strLine, "last");
    EXPECT_FALSE(ReadTextLine(file, strLine));
}

TEST(ExporterFilesTest, EraseMatchingFilesDeletesOnlyMatchingFiles)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    EXPECT_FALSE(EraseMatchingFiles(scratch.filePath(QStringLiteral("missing")), QStringLiteral("*")));
    EXPECT_FALSE(EraseMatchingFiles(QString(), QStringLiteral("*"))); // not the working folder
    EXPECT_FALSE(EraseMatchingFiles(scratch.path(), QString()));
    // A folder without a match counts as success, unlike a missing folder, an empty folder name or
    // an empty pattern.
    EXPECT_TRUE(EraseMatchingFiles(scratch.path(), QStringLiteral("*.fx")));

    const QDir folder(scratch.path());
    WriteFile(folder.filePath(QStringLiteral("tree_vs.fx")), "1");
    WriteFile(folder.filePath(QStringLiteral("tree_ps.fx")), "2");
    WriteFile(folder.filePath(QStringLiteral("tree.vrt")), "3");
    ASSERT_TRUE(folder.mkdir(QStringLiteral("keep.fx")));
    // The question mark stands for one character, so the pattern takes tree_vs.fx and tree_ps.fx
    // and leaves tree.vrt.
    EXPECT_TRUE(EraseMatchingFiles(scratch.path(), QStringLiteral("tree_?s.fx")));
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({QStringLiteral("keep.fx"), QStringLiteral("tree.vrt")}));
}

/*
 * Pins down how a backup file is named from its model, which paths count as backups, and that
 * deleting a model's backup leaves other files alone. Names are compared as text; the deletion
 * uses real files in a temporary folder.
 */
#include "shell/BackupFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{
TEST(BackupFile, NameBesideTheModel)
{
    // The extension starts at the last dot of the file name: "tree.old.vpm" keeps "tree.old", and
    // the dot in "/x.y/" does not count.
    const struct
    {
        const char* pModel;
        const char* pBackup;
    } kCases[] = {
        {"D:/a.b/tree.old.vpm", "D:/a.b/~tree.old.vbk"},
        {"C:/trees/oak.vpm", "C:/trees/~oak.vbk"},
        {"C:\\trees\\oak.vpm", "C:\\trees\\~oak.vbk"},
        {"/x.y/noextension", "/x.y/~noextension.vbk"},
        {"oak.vpm", "~oak.vbk"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CBackupFile::PathFor(c.pModel), QString(c.pBackup)) << c.pModel;
}

TEST(BackupFile, OnlyTheFullBackupFormCountsAsOneToDelete)
{
    // A leading "~" in the file name is enough for IsBackup; IsBackupName also wants ".vbk" and
    // something between, so "/t/~.vbk" gives true and false.
    const struct
    {
        const char* pPath;
        bool bBackup;
        bool bBackupName;
    } kCases[] = {
        {"/t/~oak.vbk", true, true},   {"/t/~oak.vpm", true, false}, {"/t/oak.vbk", false, false},
        {"/~t/oak.vbk", false, false}, {"/t/~.vbk", true, false},    {"C:\\t\\~oak.vbk", true, true},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(CBackupFile::IsBackup(c.pPath), c.bBackup) << c.pPath;
        EXPECT_EQ(CBackupFile::IsBackupName(c.pPath), c.bBackupName) << c.pPath;
    }
}

TEST(BackupFile, RemoveForDeletesTheModelsBackupOnly)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString strModel = folder.filePath("oak.vpm");
    for (const char* pName : {"oak.vpm", "~oak.vbk", "~pine.vbk"})
    {
        QFile file(folder.filePath(pName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    CBackupFile::RemoveFor(strModel);
    // An empty model path must delete nothing.
    CBackupFile::RemoveFor(QString());
    EXPECT_FALSE(QFile::exists(folder.filePath("~oak.vbk")));
    EXPECT_TRUE(QFile::exists(strModel));
    EXPECT_TRUE(QFile::exists(folder.filePath("~pine.vbk")));
}
} // namespace

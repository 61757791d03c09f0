// The file choosers: the folder each filter remembers, and where a
// chooser starts without one.

#include "WindowFixture.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace
{
const char* const kFilter = "Verdaxion Compiler files (*.vqs)";

TEST_F(CompilerWindowTest, EachFilterRemembersTheFolderOfItsLastChoice)
{
    const QString strDocuments = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("kept"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("gone"));
    const QString strKept = folder.filePath("kept");
    const QString strGone = folder.filePath("gone");

    // Nothing remembered: a save starts in the documents folder.
    m_pChooser->m_vAnswers = {strKept + "/a.vqs"};
    EXPECT_EQ(m_pWindow->GetSaveFileName(m_pWindow.get(), "Save", kFilter, "a.vqs"), strKept + "/a.vqs");
    EXPECT_EQ(m_pChooser->m_vStarts.back(), strDocuments + "/a.vqs");
    // Then where the last choice was, for every chooser of the filter.
    m_pChooser->m_vAnswers = {""};
    m_pWindow->GetSaveFileName(m_pWindow.get(), "Save", kFilter, "b.vqs");
    EXPECT_EQ(m_pChooser->m_vStarts.back(), strKept + "/b.vqs");
    m_pChooser->m_vAnswers = {strGone + "\\c.vqs"};
    EXPECT_EQ(m_pWindow->GetOpenFileName(m_pWindow.get(), "Open", kFilter, ""), strGone + "/c.vqs");
    EXPECT_EQ(m_pChooser->m_vStarts.back(), strKept);
    // A cancelled chooser remembers nothing; a default name with a folder starts there.
    m_pChooser->m_vAnswers = {""};
    EXPECT_TRUE(m_pWindow->GetOpenFileName(m_pWindow.get(), "Open", kFilter, strKept + "/x.vqs").isEmpty());
    EXPECT_EQ(m_pChooser->m_vStarts.back(), strKept + "/");
    // A remembered folder that is gone falls back to the documents folder.
    ASSERT_TRUE(QDir(strGone).removeRecursively());
    m_pChooser->m_vAnswers = {strKept + "/d.vqs|" + strKept + "/e.vqs"};
    EXPECT_EQ(m_pWindow->GetOpenFileNames(m_pWindow.get(), "Add", kFilter, "").size(), 2);
    EXPECT_EQ(m_pChooser->m_vStarts.back(), strDocuments);
    EXPECT_EQ(CompilerStore().value(CFileChooser::FolderKey(kFilter)).toString(), strKept);
    EXPECT_FALSE(m_pWindow->HasStateFlag(MainWindow::STATE_CHOOSER_BUSY));
}
} // namespace

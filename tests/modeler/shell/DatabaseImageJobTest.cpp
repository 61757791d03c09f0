// The database image job's file and its per-record decisions.
#include "shell/DatabaseImageJob.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <set>
#include <string>

namespace
{
TEST(DatabaseImageJob, HeaderDefaultsAndMissingNumbers)
{
    // PictureSize is the size times the factor, so the defaults give 200 * 3 = 600. Reading stops
    // at the first word that is not a number: in "1 x 4" the 4 is not taken and the factor stays
    // 3.
    const struct
    {
        const char* pLine;
        int aExpected[5];
        int nPicture;
    } cases[] = {
        {"", {0, 200, 3, -1, 0}, 600},
        {"1 100", {1, 100, 3, -1, 0}, 300},
        {"0 64 2 16777215 2", {0, 64, 2, 16777215, 2}, 128},
        {"1 x 4", {1, 200, 3, -1, 0}, 600},
    };
    for (const auto& c : cases)
    {
        const DatabaseImageJob::Header header = DatabaseImageJob::ParseHeader(c.pLine);
        EXPECT_EQ((std::vector<int>{header.nSkipExisting, header.nSize, header.nFactor, header.nBackground,
                                    header.nMode}),
                  std::vector<int>(std::begin(c.aExpected), std::end(c.aExpected)))
            << c.pLine;
        EXPECT_EQ(header.PictureSize(), c.nPicture) << c.pLine;
    }
}

TEST(DatabaseImageJob, RecordsOfThreeLinesLoseTheirLineEnds)
{
    QTemporaryDir folder;
    const std::string strJob = folder.filePath("job.txt").toStdString();
    // Binary mode keeps the mixed line ends as written. The stream is a temporary, so the file is
    // flushed and closed before the job reads it.
    std::ofstream(strJob, std::ios::binary) << "1 100\r\n"
                                            << "oak_tree\r\n/m/oak.vpm\r\n/db/pictures/oak.jpg\r\n"
                                            << "birch\n/m/birch.vpm\n";
    DatabaseImageJob job;
    ASSERT_TRUE(job.Read(strJob));
    EXPECT_EQ(job.GetHeader().nSize, 100);
    ASSERT_EQ(job.GetRecords().size(), 2u);
    EXPECT_EQ(job.GetRecords()[0].strName, "oak_tree");
    EXPECT_EQ(job.GetRecords()[0].strModel, "/m/oak.vpm");
    EXPECT_EQ(job.GetRecords()[0].strPicture, "/db/pictures/oak.jpg");
    // Cut short by the end of the file.
    EXPECT_EQ(job.GetRecords()[1].strModel, "/m/birch.vpm");
    EXPECT_EQ(job.GetRecords()[1].strPicture, "");

    // A failed read must also drop the two records from the read before it.
    EXPECT_FALSE(job.Read(folder.filePath("missing.txt").toStdString()));
    EXPECT_TRUE(job.GetRecords().empty());
}

TEST(DatabaseImageJob, NamesThatWouldLeaveTheTreesFolderAreRefused)
{
    // Either kind of slash is refused, as are the empty name and the two folder shorthands; "..."
    // is an ordinary name.
    for (const char* pName : {"", ".", "..", "a/b", "..\\up", "/abs"})
        EXPECT_FALSE(DatabaseImageJob::IsSafeName(pName)) << pName;
    for (const char* pName : {"oak", "oak_tree", "...", "a.b"})
        EXPECT_TRUE(DatabaseImageJob::IsSafeName(pName)) << pName;
}

// The plans against a set of existing paths.
DatabaseImageJob::Plan PlanFor(const char* pHeader, const std::set<std::string>& existing)
{
    // The folder is deleted on return, so the plan has to come from the records already in memory.
    QTemporaryDir folder;
    const std::string strJob = folder.filePath("job.txt").toStdString();
    std::ofstream(strJob) << pHeader << "\noak_tree\n/m/oak.vpm\n/db/pictures/oak.png\n";
    DatabaseImageJob job;
    // This is an EXPECT because ASSERT needs a function returning void; with no records, at(0)
    // below throws instead of reading past the end.
    EXPECT_TRUE(job.Read(strJob));
    return job.MakePlan(job.GetRecords().at(0),
                        [&](const std::string& strPath) { return existing.count(strPath) != 0; });
}

TEST(DatabaseImageJob, PlansPerModeAndExistingFiles)
{
    const std::set<std::string> none;
    const std::set<std::string> picture{"/db/pictures/oak.png"};
    const std::set<std::string> jpeg{"/db/pictures/oak.jpg"};
    // The archive name has a blank where the record's name has an underscore: "oak_tree" is looked
    // up as "oak tree.zip".
    const std::set<std::string> archived{"/db/pictures/oak.png", "/db/Trees", "/db/Trees/oak tree.zip"};
    const std::set<std::string> archiveOnly{"/db/Trees", "/db/Trees/oak tree.zip"};
    // In mode 1 the picture and the archive are judged apart: with the archive alone present,
    // bRender is true and bSave false.
    const struct
    {
        const char* pHeader;
        const std::set<std::string>* pExisting;
        bool bSkip, bRender, bSave;
    } cases[] = {
        {"0 200 3 -1 0", &picture, false, true, true},    // not asked to look
        {"1 200 3 -1 0", &picture, false, false, true},   // picture there: saved, not rendered
        {"1 200 3 -1 0", &jpeg, false, false, true},      // its ".jpg" sibling counts too
        {"1 200 3 -1 2", &picture, true, false, true},    // mode 2 skips it
        {"1 200 3 -1 2", &none, false, true, true},
        {"1 200 3 -1 1", &archived, true, false, true},   // mode 1: archive and picture there
        {"1 200 3 -1 1", &archiveOnly, false, true, false},
        {"0 200 3 -1 1", &none, false, true, true},       // no "Trees" folder: saved
    };
    for (const auto& c : cases)
    {
        const DatabaseImageJob::Plan plan = PlanFor(c.pHeader, *c.pExisting);
        EXPECT_EQ(plan.bSkip, c.bSkip) << c.pHeader << " / " << c.pExisting->size();
        // A skipped record's other two values are not compared, so those columns mean nothing in
        // the rows with bSkip true.
        if (!c.bSkip)
        {
            EXPECT_EQ(plan.bRender, c.bRender) << c.pHeader << " / " << c.pExisting->size();
            EXPECT_EQ(plan.bSave, c.bSave) << c.pHeader << " / " << c.pExisting->size();
            // The save folder is built from the picture's path: "/db/pictures/oak.png" goes up one
            // folder, then down to "Trees" and the record's name.
            EXPECT_EQ(plan.strSaveFolder, "/db/Trees/oak_tree");
        }
    }
}
} // namespace

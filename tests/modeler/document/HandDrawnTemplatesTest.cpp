// The shipped hand-drawn templates and the writer that makes them.

#include "RecordingSysApp.h"
#include "TestDataFiles.h"
#include "ZelSysApp.h"
#include "document/HandDrawnTemplateWriter.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "node/CNode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
// m_pKind is matched against the type name of the generator's template, m_pName against the
// generator's own name.
struct Expected
{
    const char* m_pFile;
    const char* m_pKind;
    const char* m_pName;
};

const Expected kFiles[] = {{"Branch.vtp", "Spine", "Branches"},
                           {"Trunk.vtp", "Spine", "Trunk"},
                           {"_SubD Branch.vtp", "SubDiv", "SubD Branches"},
                           {"__SubD Trunk.vtp", "SubDiv", "SubD Trunk"}};

// Loads the template quietly into a fresh document and checks that it added
// one generator of the kind and name.
void ExpectTemplate(const std::string& strFolder, const Expected& expected)
{
    SCOPED_TRACE(expected.m_pFile);
    CTreeDocument document;
    CTreeModel& model = document.GetTreeModel();
    // A new document may already hold generators, so the count is compared before and after, and
    // the added one is taken from the end of the list.
    const size_t nBefore = model.GetGenerators().size();
    // A failed assertion leaves only this function, and the caller's loop goes on with the next
    // file.
    ASSERT_TRUE(document.LoadTemplate(strFolder + "/" + expected.m_pFile, true, true).Report(ZelSysApp::Instance()));
    ASSERT_EQ(nBefore + 1, model.GetGenerators().size());
    const CGenerator* pGenerator = model.GetGenerators().back();
    EXPECT_STREQ(expected.m_pKind, pGenerator->GetTemplate()->GetTypeName());
    EXPECT_STREQ(expected.m_pName, pGenerator->GetName());
    EXPECT_EQ(1, pGenerator->GetLevel());
}

TEST(HandDrawnTemplates, TheShippedFilesHoldOneGeneratorOfTheirKind)
{
    // Declared first so that it exists when a load reports to ZelSysApp::Instance() and outlives
    // the documents.
    RecordingSysApp app;
    const std::string strFolder = TestDataPath("../../templates/_Hand Drawn");
    ASSERT_FALSE(strFolder.empty());
    for (const Expected& expected : kFiles)
        ExpectTemplate(strFolder, expected);
    EXPECT_EQ(0u, app.CountConsole("<error>"));
}

TEST(HandDrawnTemplates, TheWriterWritesWhatTheReaderTakes)
{
    RecordingSysApp app;
    std::error_code error;
    // mkdtemp replaces the XXXXXX in the string itself, so strPattern must be writable and holds
    // the real folder name afterwards.
    std::string strPattern = (std::filesystem::temp_directory_path(error) / "hand_drawn_XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(strPattern.data()));
    const std::filesystem::path folder = strPattern;
    std::string strError;
    // The new files have to meet the same expectations as the shipped ones, so a change to the
    // kinds or names must be made in the writer, the shipped files and kFiles together.
    ASSERT_TRUE(HandDrawnTemplateWriter::WriteAll(folder.string(), strError)) << strError;
    for (const Expected& expected : kFiles)
        ExpectTemplate(folder.string(), expected);

    // A folder that cannot take the files names the first one.
    EXPECT_FALSE(HandDrawnTemplateWriter::WriteAll((folder / "missing").string(), strError));
    EXPECT_NE(std::string::npos, strError.find("Branch.vtp"));
    std::filesystem::remove_all(folder, error);
}
} // namespace

/*
 * Writes small font files into a temporary folder and checks how ReadEditorFontFile handles them:
 * its result, the bytes it leaves in the vector and the console text that the recording
 * application catches. The fixture makes the folder before each test and removes it afterwards,
 * and a test that needs a file writes it first. A good font must come back byte for byte and in
 * silence; the failures tested return false with an error.
 */
#include "RecordingSysApp.h"
#include "TestBitmapFont.h"
#include "generation_editor/EditorFontFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
class EditorFontFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name is part of the folder name, so tests of this program that run side by
        // side under one seed do not share a font file.
        m_folder = std::filesystem::temp_directory_path() /
                   ("editor_font_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        m_strPath = (m_folder / "font.fnt").string();
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    void Write(const std::vector<unsigned char>& bytes)
    {
        std::ofstream out(m_strPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static std::vector<unsigned char> GoodFont()
    {
        TestBitmapFont font(8, 8, 4);
        font.Glyph('A').uiPresent = 1;
        font.Glyph('A').fAdvance = 0.5f;
        return font.Bytes();
    }

    RecordingSysApp m_app;
    std::filesystem::path m_folder;
    std::string m_strPath;
};

TEST_F(EditorFontFileTest, TheFontSitsInAppDataBesideTheProgramFolder)
{
    EXPECT_EQ("/opt/v/bin/../app_data/verdana_large.fnt", EditorFontPath("/opt/v/bin"));
}

TEST_F(EditorFontFileTest, AGoodFontIsReadWhole)
{
    const std::vector<unsigned char> expected = GoodFont();
    Write(expected);
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(ReadEditorFontFile(m_strPath, bytes));
    EXPECT_EQ(expected, bytes);
    EXPECT_EQ(0u, m_app.ConsoleCallCount());
}

TEST_F(EditorFontFileTest, AMissingFileIsReported)
{
    // The vector starts filled, so the check for emptiness proves that a failed read clears what
    // the caller had in it.
    std::vector<unsigned char> bytes{1, 2, 3};
    EXPECT_FALSE(ReadEditorFontFile(m_strPath, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ("<error>Font load failure - failed to load file '" + m_strPath + "' [No such file or directory]\n",
              m_app.ConsoleText());
}

TEST_F(EditorFontFileTest, AnEmptyFileIsASeekFailure)
{
    Write({});
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(ReadEditorFontFile(m_strPath, bytes));
    EXPECT_EQ(1u, m_app.CountConsole("<error>Font load failure - file seek failed on '" + m_strPath + "' ["));
}

// Every cut of a good font and a wrong magic are refused with the error and
// leave nothing to load.
TEST_F(EditorFontFileTest, NoBitmapFontIsRefusedAtEveryLength)
{
    const std::vector<unsigned char> good = GoodFont();
    std::vector<unsigned char> wrong = good;
    // Flipping all eight bits gives a different first byte whatever the magic is.
    wrong[0] ^= 0xff;
    std::vector<std::vector<unsigned char>> cases{wrong};
    // Cuts at each length from 1 to 64, then at 161, 258 and so on in strides of 97 to keep the
    // run short. Length 0 is left out because an empty file gives the seek error instead.
    for (size_t n = 1; n < good.size(); n += (n < 64 ? 1 : 97))
        cases.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    // The cut one byte short of the whole is added by hand, as the strides may step over it.
    cases.emplace_back(good.begin(), good.end() - 1);
    for (const std::vector<unsigned char>& data : cases)
    {
        SCOPED_TRACE(data.size());
        m_app.ClearRecords();
        Write(data);
        std::vector<unsigned char> bytes;
        EXPECT_FALSE(ReadEditorFontFile(m_strPath, bytes));
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(1u, m_app.CountConsole("<error>Font load failure - '" + m_strPath + "' is not a bitmap font ["));
    }
}
} // namespace

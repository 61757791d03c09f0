// The output buffer of .vrt files: byte order, structures driven by member
// tables, the string table, and writing the file (temporary file, refusals).

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../core/CoreTestUtil.h"
#include "ExporterTestTrees.h"
#include "vrt/VrtFileUtility.h"

using namespace Verdaxion;

namespace
{

// Copies what is held in memory at this moment. After a Close the buffer is empty, so the contents
// have to be taken before it.
std::vector<uint8_t> Bytes(const CVrtFileUtility& cFile)
{
    return std::vector<uint8_t>(cFile.Buffer( ), cFile.Buffer( ) + cFile.BufferSize( ));
}

// Binary mode keeps the text byte for byte, and leaving the function closes the stream, so the
// file is complete before a test goes on.
void WriteText(const std::string& strPath, const std::string& strText)
{
    std::ofstream cFile(strPath, std::ios::binary);
    cFile << strText;
}

std::string ReadText(const std::string& strPath)
{
    const std::vector<uint8_t> vBytes = ExporterTest::ReadFile(strPath);
    return std::string(vBytes.begin( ), vBytes.end( ));
}

} // namespace

TEST(VrtFileUtility, ValuesFollowTheFileByteOrder)
{
    for (bool bSwap : { false, true })
    {
        CVrtFileUtility cFile;
        cFile.SetSwap(bSwap);
        // Only the low eight bits are kept, so 0x1FF is written as 0xFF. This single byte also
        // puts the following values at odd offsets, where no padding may be added.
        cFile.PutByte(0x1FF);
        cFile.PutShort(0x1234);
        cFile.PutInt(0x11223344u);
        cFile.PutInt(int32_t(-2));
        cFile.PutFloat(1.0f);
        const uint16_t uiHalf = 0x3C01;
        // The half float is passed as its stored bits and swapped as a 2-byte value: 0x3C01
        // becomes 01 3C, or 3C 01 when swapped.
        cFile.PutHalf(&uiHalf);
        const uint8_t auiRaw[3] = { 1, 2, 3 };
        // Raw bytes have no order and come out the same in both files.
        cFile.PutBytes(auiRaw, 3);
        const std::vector<uint8_t> vLittle = { 0xFF, 0x34, 0x12, 0x44, 0x33, 0x22, 0x11, 0xFE, 0xFF, 0xFF, 0xFF,
                                               0x00, 0x00, 0x80, 0x3F, 0x01, 0x3C, 1, 2, 3 };
        const std::vector<uint8_t> vBig = { 0xFF, 0x12, 0x34, 0x11, 0x22, 0x33, 0x44, 0xFF, 0xFF, 0xFF, 0xFE,
                                            0x3F, 0x80, 0x00, 0x00, 0x3C, 0x01, 1, 2, 3 };
        EXPECT_EQ(bSwap ? vBig : vLittle, Bytes(cFile)) << "swap " << bSwap;
    }
}

// Runs of indices, longer than one gathered chunk, come out as value-by-value
// appends would write them, in both byte orders.
TEST(VrtFileUtility, IndexRunsMatchSingleValuesInBothOrders)
{
    std::vector<uint32_t> vValues(2500);
    for (size_t i = 0; i < vValues.size( ); ++i)
        vValues[i] = static_cast<uint32_t>(i * 2654435761u);
    for (const bool bSwap : { false, true })
    {
        CVrtFileUtility cRun;
        CVrtFileUtility cSingle;
        cRun.SetSwap(bSwap);
        cSingle.SetSwap(bSwap);
        // The leading byte moves both runs to an odd offset, so they cannot depend on an aligned
        // buffer.
        cRun.PutByte(7);
        cSingle.PutByte(7);
        cRun.PutInts(vValues.data( ), vValues.size( ));
        cRun.PutShorts(vValues.data( ), vValues.size( ));
        for (const uint32_t uiValue : vValues)
            cSingle.PutInt(uiValue);
        for (const uint32_t uiValue : vValues)
            cSingle.PutShort(static_cast<uint16_t>(uiValue));
        EXPECT_EQ(Bytes(cSingle), Bytes(cRun)) << bSwap;
        // One byte, then 2500 values of 4 bytes and 2500 of 2 bytes: 15001 in all.
        EXPECT_EQ(cRun.BufferSize( ), 1u + 6u * 2500u);
    }
}

TEST(VrtFileUtility, FixedStringsAreCutOrPaddedAndPadsAlignTheFile)
{
    CVrtFileUtility cFile;
    // The text has ten characters, and six zeros fill up the field of 16.
    cFile.PutFixedString("VRT 07.0.0", 16);
    const std::vector<uint8_t> vHeader = { 'V', 'R', 'T', ' ', '0', '7', '.', '0', '.', '0', 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ(vHeader, Bytes(cFile));

    cFile.PutFixedString("ABCDEF", 3);      // cut, no terminating zero
    // A null pointer is written as zeros over the full width.
    cFile.PutFixedString(nullptr, 2);
    // The file stands at 16 + 3 + 2 = 21 bytes, so three zeros bring it to 24. The second call
    // below finds a multiple of four and must add nothing.
    cFile.PadToFour( );
    const std::vector<uint8_t> vTail = { 'A', 'B', 'C', 0, 0, 0, 0, 0 };
    EXPECT_EQ(vTail, std::vector<uint8_t>(cFile.Buffer( ) + 16, cFile.Buffer( ) + cFile.BufferSize( )));
    cFile.PadToFour( );
    EXPECT_EQ(24u, cFile.BufferSize( ));
}

TEST(VrtFileUtility, StructMembersAreSwappedByTheirKind)
{
    // A slot, a short, a byte run, two words, an odd-sized member and a scalar.
    struct SRecord
    {
        uint32_t    m_auiSlot[2];
        uint16_t    m_uiShort;
        uint8_t     m_auiBytes[2];
        uint32_t    m_auiWords[2];
        uint8_t     m_auiOdd[3];
        uint8_t     m_uiPad;
        uint32_t    m_uiScalar;
    };
    // The table below uses literal offsets, so a change in the record's layout has to stop the
    // build.
    static_assert(sizeof(SRecord) == 28, "test record layout");
    // A member's size is the distance to the next offset: the words at 12 run up to 20 and are
    // swapped as two values of 4 bytes. The entry at 28 gives the last member its end, and -1 ends
    // the table.
    const SMemberInfo c_asTable[] =
    {
        { 0, SMemberInfo::SCALAR }, { 8, SMemberInfo::SCALAR }, { 10, SMemberInfo::BYTES }, { 12, SMemberInfo::WORDS },
        { 20, SMemberInfo::SCALAR }, { 23, SMemberInfo::BYTES }, { 24, SMemberInfo::SCALAR }, { 28, 0 }, { -1, 0 }
    };
    SRecord sRecord = { { 1, 0 }, 0x0102, { 0xA1, 0xA2 }, { 0x01020304, 0x05060708 }, { 1, 2, 3 }, 4, 0x0A0B0C0D };

    CVrtFileUtility cLittle;
    cLittle.PutStruct(&sRecord, c_asTable);
    std::vector<uint8_t> vExpected(28);
    // Without swapping, the record is written just as it lies in memory, so a plain copy is the
    // expected result.
    std::memcpy(vExpected.data( ), &sRecord, 28);
    EXPECT_EQ(vExpected, Bytes(cLittle));

    CVrtFileUtility cBig;
    cBig.SetSwap(true);
    cBig.PutStruct(&sRecord, c_asTable);
    // The 8-byte slot is the special case. Reversing it as one value would put the 1 into the last
    // byte, but the expected bytes keep the index in the first four and swap it there.
    const std::vector<uint8_t> vBig =
    {
        0, 0, 0, 1, 0, 0, 0, 0,         // slot holding index 1
        0x01, 0x02,                     // a 2-byte scalar
        0xA1, 0xA2,
        1, 2, 3, 4, 5, 6, 7, 8,
        1, 2, 3,                        // a 3-byte scalar has no order
        4,
        0x0A, 0x0B, 0x0C, 0x0D
    };
    EXPECT_EQ(vBig, Bytes(cBig));
}

TEST(VrtFileUtility, StringTableSharesEntriesAndPadsEachToFour)
{
    CVrtFileUtility cEmpty;
    // Without strings the table is still written, as a count of zero.
    cEmpty.InsertStringTable(0);
    EXPECT_EQ(std::vector<uint8_t>({ 0, 0, 0, 0 }), Bytes(cEmpty));

    CVrtFileUtility cFile;
    cFile.PutInt(0xAAAAAAAAu);
    cFile.PutInt(0xBBBBBBBBu);
    EXPECT_EQ(0u, cFile.AddString(""));
    EXPECT_EQ(0u, cFile.AddString(nullptr));
    EXPECT_EQ(1u, cFile.AddString("abc"));
    EXPECT_EQ(2u, cFile.AddString("abcd"));
    EXPECT_EQ(3u, cFile.AddString("ABC"));          // case matters
    // Adding a known string again returns its first index, so the table below has four entries
    // after six calls.
    EXPECT_EQ(1u, cFile.AddString("abc"));
    // The table goes between the two words already written, and the second one moves behind it.
    cFile.InsertStringTable(4);

    // After the count, each string has a zero word and a length, and the texts follow. The length
    // includes the terminating zero and the padding: "abcd" needs 5 bytes and is stored as 8. The
    // table takes 4 + 32 + 20 = 56 bytes.
    const std::vector<uint8_t> vExpected =
    {
        0xAA, 0xAA, 0xAA, 0xAA,
        4, 0, 0, 0,
        0, 0, 0, 0, 4, 0, 0, 0,                     // "": L 4
        0, 0, 0, 0, 4, 0, 0, 0,                     // "abc": L 4, no padding
        0, 0, 0, 0, 8, 0, 0, 0,                     // "abcd": L 8
        0, 0, 0, 0, 4, 0, 0, 0,
        0, 0, 0, 0,
        'a', 'b', 'c', 0,
        'a', 'b', 'c', 'd', 0, 0, 0, 0,
        'A', 'B', 'C', 0,
        0xBB, 0xBB, 0xBB, 0xBB
    };
    EXPECT_EQ(vExpected, Bytes(cFile));
}

TEST(VrtFileUtility, SecondOpenFailsAndTheFollowingCloseWillNotWork)
{
    CoreTest::CTempDir cDir;
    const std::string strPath = cDir.File("twice.vrt");
    CVrtFileUtility cFile;
    ASSERT_TRUE(cFile.Open(strPath.c_str( )));
    cFile.PutInt(1u);

    testing::internal::CaptureStdout( );
    EXPECT_FALSE(cFile.Open(strPath.c_str( )));
    // The refused Open has also given up the file that was started, so Close finds nothing to
    // write and reports that as an error of its own.
    EXPECT_FALSE(cFile.Close( ));
    const std::string strErrors = testing::internal::GetCapturedStdout( );
    EXPECT_EQ(strErrors, "<error> Could not start the VRT file [" + strPath + "]: the previous one was not finished\n"
                         "<error> Could not write a VRT file: none was started\n");
    // Neither the first Open nor the failed calls may create the target.
    EXPECT_FALSE(std::filesystem::exists(strPath));
    EXPECT_EQ(0u, cFile.BufferSize( ));

    testing::internal::CaptureStdout( );
    EXPECT_FALSE(cFile.Open(""));
    EXPECT_EQ(testing::internal::GetCapturedStdout( ), "<error> Could not start the VRT file []: it has no name\n");
}

TEST(VrtFileUtility, CloseReplacesTheTargetThroughATemporaryFile)
{
    CoreTest::CTempDir cDir;
    const std::string strPath = cDir.File("tree.vrt");
    // The old text is longer than the new contents, so a tail left over from it would be noticed.
    WriteText(strPath, "an older and longer file");

    CVrtFileUtility cFile;
    ASSERT_TRUE(cFile.Open(strPath.c_str( )));
    cFile.PutFixedString("new", 4);
    EXPECT_TRUE(cFile.Close( ));
    // The length is given because the expected text ends in a zero, at which a plain literal would
    // stop.
    EXPECT_EQ(std::string("new\0", 4), ReadText(strPath));
    EXPECT_FALSE(std::filesystem::exists(strPath + ".tmp"));
    EXPECT_EQ(0u, cFile.BufferSize( ));
}

TEST(VrtFileUtility, EmptyBufferWritesAnEmptyFileAndFails)
{
    CoreTest::CTempDir cDir;
    const std::string strPath = cDir.File("empty.vrt");
    CVrtFileUtility cFile;
    ASSERT_TRUE(cFile.Open(strPath.c_str( )));
    testing::internal::CaptureStdout( );
    // Unlike the failures in the next test, this one does leave a file behind: it is written with
    // no bytes, and Close still returns false.
    EXPECT_FALSE(cFile.Close( ));
    EXPECT_EQ("<error> The VRT file [" + strPath + "] was written empty\n", testing::internal::GetCapturedStdout( ));
    ASSERT_TRUE(std::filesystem::exists(strPath));
    EXPECT_EQ(0u, std::filesystem::file_size(strPath));
}

TEST(VrtFileUtility, FailedWritesKeepTheOldFile)
{
    CoreTest::CTempDir cDir;
    const std::string strPath = cDir.File("kept.vrt");
    WriteText(strPath, "old");

    // A file reaching the size limit (2 GiB in use, lowered here) is refused.
    {
        CVrtFileUtility cFile;
        // The two words make exactly 8 bytes, so the limit itself is already too large and 7 bytes
        // would be the most allowed.
        cFile.SetSizeLimit(8);
        ASSERT_TRUE(cFile.Open(strPath.c_str( )));
        cFile.PutInt(1u);
        cFile.PutInt(2u);
        testing::internal::CaptureStdout( );
        EXPECT_FALSE(cFile.Close( ));
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout( ).find("<error> Could not write the VRT file [" + strPath + "]: its 8 bytes reach the limit of 8 bytes"));
        EXPECT_EQ(0u, cFile.BufferSize( ));
    }
    EXPECT_EQ("old", ReadText(strPath));
    EXPECT_EQ(CVrtFileUtility::c_uiMaxFileSize, size_t(0x7FFFFFFF));

    // A target that cannot be replaced (a folder) stays, and no temporary file is left.
    const std::string strFolder = cDir.File("folder.vrt");
    // A folder under the target's name makes the final replacement fail, after the temporary file
    // has become necessary.
    std::filesystem::create_directory(strFolder);
    {
        CVrtFileUtility cFile;
        ASSERT_TRUE(cFile.Open(strFolder.c_str( )));
        cFile.PutInt(1u);
        testing::internal::CaptureStdout( );
        EXPECT_FALSE(cFile.Close( ));
        // Only the fixed part of the message is compared; the reason in the brackets is left open.
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout( ).find("]: the file there could not be replaced ("));
    }
    EXPECT_TRUE(std::filesystem::is_directory(strFolder));
    EXPECT_FALSE(std::filesystem::exists(strFolder + ".tmp"));

    // A folder that does not exist.
    {
        const std::string strMissing = cDir.File("missing/tree.vrt");
        CVrtFileUtility cFile;
        // Open succeeds although the folder is missing, so the path is first put to use in Close.
        ASSERT_TRUE(cFile.Open(strMissing.c_str( )));
        cFile.PutInt(1u);
        testing::internal::CaptureStdout( );
        EXPECT_FALSE(cFile.Close( ));
        // The whole line is compared here, including the system's own wording for the error.
        EXPECT_EQ(testing::internal::GetCapturedStdout( ), "<error> Could not write the VRT file [" + strMissing + "]: No such file or directory\n");
    }
}

namespace
{

// A file with a string table and a few megabytes of records behind it, in
// runs and single values of every width, streamed or held whole.
void PutTableAndRecords(CVrtFileUtility& cFile, bool bStream)
{
    cFile.PutFixedString("header", 8);
    cFile.PutInt(cFile.AddString("bark"));
    cFile.PutInt(cFile.AddString("leaf"));
    // The table is inserted before streaming starts, while the bytes that have to move behind it
    // are all still in memory.
    cFile.InsertStringTable(8);
    if (bStream)
    {
        EXPECT_TRUE(cFile.StreamFromHere());
    }
    std::vector<uint32_t> vRun(500000);
    for (size_t i = 0; i < vRun.size(); ++i)
        vRun[i] = uint32_t(i * 2654435761u);
    for (int nRound = 0; nRound < 4; ++nRound)
    {
        // Each round is one word shorter than the one before, so the runs do not repeat at the
        // same length.
        cFile.PutInts(vRun.data(), vRun.size() - size_t(nRound));
        // An odd number of shorts is 2002 bytes, which gives PadToFour something to do in the
        // first round. When streaming, the padding has to follow the position in the file, not the
        // one in the buffer.
        cFile.PutShorts(vRun.data(), 1001);
        cFile.PadToFour();
        for (uint32_t i = 0; i < 70000; ++i)
        {
            // A float and a byte make steps of 5 bytes, so values can fall across the edge of a
            // block.
            cFile.PutFloat(float(i) * 0.5f);
            cFile.PutByte(i);
        }
        // One and a half blocks in a single call. The bytes come from vRun, which holds 2000000 of
        // them, so the block size must not grow beyond 1333333.
        cFile.PutBytes(vRun.data(), 3 * CVrtFileUtility::c_uiStreamBlock / 2);
    }
}

} // namespace

TEST(VrtFileUtility, StreamedFileHoldsTheBytesOfTheFileWrittenWhole)
{
    CoreTest::CTempDir cDir;
    for (const bool bSwap : {false, true})
    {
        const std::string strWhole = cDir.File("whole.vrt");
        const std::string strStreamed = cDir.File("streamed.vrt");
        WriteText(strStreamed, "an older file");
        size_t auiSizes[2] = {};
        for (const bool bStream : {false, true})
        {
            CVrtFileUtility cFile;
            cFile.SetSwap(bSwap);
            ASSERT_TRUE(cFile.Open((bStream ? strStreamed : strWhole).c_str()));
            PutTableAndRecords(cFile, bStream);
            // Streaming keeps no more than a block or so in memory.
            if (bStream)
            {
                // The file is larger than four blocks, so this bound fails if streaming still
                // gathers everything in memory.
                EXPECT_LE(cFile.BufferSize(), 2 * CVrtFileUtility::c_uiStreamBlock);
            }
            // FileSize is read before Close and must include the bytes that have already left the
            // buffer.
            auiSizes[bStream] = cFile.FileSize();
            EXPECT_TRUE(cFile.Close());
        }
        const std::vector<uint8_t> vWhole = ExporterTest::ReadFile(strWhole);
        // Guards the test itself: with less data, streaming would hardly be put to use.
        EXPECT_GT(vWhole.size(), 4 * CVrtFileUtility::c_uiStreamBlock);
        EXPECT_EQ(vWhole.size(), auiSizes[0]);
        EXPECT_EQ(vWhole.size(), auiSizes[1]);
        // Comparing inside EXPECT_TRUE keeps megabytes of bytes out of the failure message.
        EXPECT_TRUE(vWhole == ExporterTest::ReadFile(strStreamed)) << "swap " << bSwap;
        EXPECT_FALSE(std::filesystem::exists(strStreamed + ".tmp"));
    }
}

TEST(VrtFileUtility, StreamedFileThatIsNotFinishedKeepsTheOldFile)
{
    CoreTest::CTempDir cDir;
    const std::string strPath = cDir.File("kept.vrt");
    WriteText(strPath, "old");

    // Over the size limit: refused at Close.
    {
        CVrtFileUtility cFile;
        // The records fill more than four blocks, so a limit of three is passed while streaming.
        // The writing calls go on regardless, and the refusal comes at Close.
        cFile.SetSizeLimit(3 * CVrtFileUtility::c_uiStreamBlock);
        ASSERT_TRUE(cFile.Open(strPath.c_str()));
        PutTableAndRecords(cFile, true);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(cFile.Close());
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("bytes reach the limit of"));
    }
    EXPECT_EQ("old", ReadText(strPath));
    EXPECT_FALSE(std::filesystem::exists(strPath + ".tmp"));

    // Never closed.
    {
        // Leaving this scope without Close has to remove the temporary file and keep the target as
        // it was.
        CVrtFileUtility cFile;
        ASSERT_TRUE(cFile.Open(strPath.c_str()));
        PutTableAndRecords(cFile, true);
    }
    EXPECT_EQ("old", ReadText(strPath));
    EXPECT_FALSE(std::filesystem::exists(strPath + ".tmp"));

    // A second Open while streaming is refused and leaves nothing behind.
    {
        CVrtFileUtility cFile;
        ASSERT_TRUE(cFile.Open(strPath.c_str()));
        PutTableAndRecords(cFile, true);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(cFile.Open(strPath.c_str()));
        EXPECT_FALSE(cFile.Close());
        // Ends the capture and drops the messages, whose wording is checked in an earlier test.
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ("old", ReadText(strPath));
    EXPECT_FALSE(std::filesystem::exists(strPath + ".tmp"));

    // A folder that does not exist: the file stays whole in memory and Close reports.
    {
        const std::string strMissing = cDir.File("missing/tree.vrt");
        CVrtFileUtility cFile;
        ASSERT_TRUE(cFile.Open(strMissing.c_str()));
        cFile.PutInt(1u);
        // Streaming needs its file at once, so the missing folder shows up here and not first at
        // Close. The four bytes must stay in the buffer.
        EXPECT_FALSE(cFile.StreamFromHere());
        EXPECT_EQ(4u, cFile.BufferSize());
        testing::internal::CaptureStdout();
        EXPECT_FALSE(cFile.Close());
        EXPECT_NE(std::string::npos,
                  testing::internal::GetCapturedStdout().find("<error> Could not write the VRT file [" + strMissing + "]: "));
    }
}

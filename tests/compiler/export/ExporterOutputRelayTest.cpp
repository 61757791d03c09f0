/*
 * Feeds the relay from an in-memory buffer and collects the text its callback gets, to show that
 * nothing is lost, reordered or invented.
 */
#include "export/ExporterOutputRelay.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <string>
#include <vector>

namespace
{
TEST(ExporterOutputRelay, LongOutputArrivesWholeAndInOrderInPiecesOfAtMost2048Bytes)
{
    std::string strOut;
    // The loop stops at 5014 bytes, which makes pieces of 2048, 2048 and 918.
    for (int i = 0; strOut.size() < 5000; ++i)
        strOut += "line " + std::to_string(i) + " <warning>\xc3\xa9\n";
    QByteArray bytes(strOut.data(), static_cast<qsizetype>(strOut.size()));
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));

    std::vector<std::string> vPieces;
    RelayExporterOutput(buffer, [&](const char* pText) { vPieces.emplace_back(pText); });
    ASSERT_EQ(vPieces.size(), 3u);
    std::string strJoined;
    for (const std::string& strPiece : vPieces)
    {
        EXPECT_LE(strPiece.size(), static_cast<size_t>(kExporterReadSize));
        strJoined += strPiece;
    }
    EXPECT_EQ(strJoined, strOut);
}

TEST(ExporterOutputRelay, NothingToReadPrintsNothing)
{
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    int nCalls = 0;
    // An empty device must not even cause a call with an empty text.
    RelayExporterOutput(buffer, [&](const char*) { ++nCalls; });
    EXPECT_EQ(nCalls, 0);
}
} // namespace

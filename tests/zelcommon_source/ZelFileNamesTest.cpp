/*
 * Checks how file names are split into extension, path and name by plain byte searches. Each table
 * row holds a text and the four expected parts, and is run once with '/' and once with every '/'
 * turned into a backslash. The extension functions look only for the last dot and ignore
 * separators, which decides several of the expected values.
 */
#include "ZelFileNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
struct SNameCase
{
    std::string strText;
    std::string strExtension;
    std::string strWithoutExtension;
    std::string strPath;
    std::string strFilename;
};

std::string Backslashed(std::string str)
{
    std::replace(str.begin(), str.end(), '/', '\\');
    return str;
}

const std::string kSeparators = "/\\";

// In "C:/dir.old/file" the last dot is in the folder, so the extension is "old/file". The last row
// gives explicit lengths because a string built from a plain literal would end at the NUL.
const SNameCase kCases[] = {
    {"C:/maps/bark.tga", "tga", "C:/maps/bark", "C:/maps/", "bark.tga"},
    {"archive.tar.gz", "gz", "archive.tar", "", "archive.tar.gz"},
    {"bark", "", "bark", "", "bark"},
    {"bark.", "", "bark", "", "bark."},
    {".hidden", "hidden", "", "", ".hidden"},
    {"C:/maps/", "", "C:/maps/", "C:/maps/", ""},
    {"C:\\maps/sub\\x.png", "png", "C:\\maps/sub\\x", "C:\\maps/sub\\", "x.png"},
    {"C:/dir.old/file", "old/file", "C:/dir", "C:/dir.old/", "file"},
    {"", "", "", "", ""},
    // Bytes above 127 and a NUL inside the text are bytes like any other.
    {"d\xE9j\xE0/\xFC.t\xE1", "t\xE1", "d\xE9j\xE0/\xFC", "d\xE9j\xE0/", "\xFC.t\xE1"},
    {std::string("a\0b.c/d\0e", 9), std::string("c/d\0e", 5), std::string("a\0b", 3),
     std::string("a\0b.c/", 6), std::string("d\0e", 3)},
};
} // namespace

TEST(ZelFileNames, EdgeCasesForBothSeparators)
{
    for (const SNameCase& c : kCases)
    {
        for (bool bBackslash : {false, true})
        {
            // Every '/' turned into '\\' gives the same split.
            const std::string strText = bBackslash ? Backslashed(c.strText) : c.strText;
            // Expected parts need the same conversion as the input, since they can contain
            // separators themselves, even the extension.
            auto expect = [bBackslash](const std::string& str) { return bBackslash ? Backslashed(str) : str; };
            SCOPED_TRACE(strText);
            EXPECT_EQ(GetExtension(strText, '.'), expect(c.strExtension));
            EXPECT_EQ(RemoveExtension(strText, '.'), expect(c.strWithoutExtension));
            EXPECT_EQ(GetPath(strText, kSeparators), expect(c.strPath));
            EXPECT_EQ(GetFilename(strText, kSeparators), expect(c.strFilename));
        }
        // No byte is a separator of an empty set.
        EXPECT_EQ(GetPath(c.strText, ""), "");
        EXPECT_EQ(GetFilename(c.strText, ""), c.strText);
    }
}

TEST(ZelFileNames, AnAssetIsNamedAfterTheFolderWhenOnlyTheFolderHoldsADot)
{
    EXPECT_EQ(GetFilename(RemoveExtension("C:/maps/bark.tga", '.'), kSeparators), "bark");
    // RemoveExtension cuts at the folder's dot and leaves "C:/dir", whose last part is "dir"; the
    // real file name is lost.
    EXPECT_EQ(GetFilename(RemoveExtension("C:/dir.old/file", '.'), kSeparators), "dir");
}

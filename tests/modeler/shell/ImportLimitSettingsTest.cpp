/*
 * Tests that import limits survive a round trip through an INI settings file, and that absent or
 * unusable entries leave a limit as it was. Stores are opened on one path in a temporary folder,
 * and the writing store is destroyed, and thereby flushed, before the reading one is opened.
 */
#include "shell/ImportLimitSettings.h"

#include "TempSettingsStore.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QVariant>

namespace
{

class ImportLimitSettingsTest : public ::testing::Test
{
protected:
    QString StorePath() const { return m_folder.Path() + "/store.conf"; }

    TempSettingsStore m_folder;
};

TEST_F(ImportLimitSettingsTest, SavedLimitsComeBackAndAnEmptyStoreKeepsTheDefaults)
{
    ASSERT_TRUE(m_folder.IsValid());
    SImportLimits read;
    {
        const QSettings store(StorePath(), QSettings::IniFormat);
        LoadImportLimits(store, read);
    }
    const SImportLimits defaults;
    EXPECT_EQ(read.MaxFileBytes, defaults.MaxFileBytes);
    EXPECT_EQ(read.MaxVertices, defaults.MaxVertices);
    EXPECT_EQ(read.MaxFaces, defaults.MaxFaces);
    EXPECT_EQ(read.MaxSeconds, defaults.MaxSeconds);

    SImportLimits written;
    // 5 << 32 is 21474836480. Its low 32 bits are all zero, so a conversion that cut the value to
    // 32 bits would give 0 and be noticed.
    written.MaxFileBytes = uint64_t{5} << 32; // beyond 32 bits
    written.MaxVertices = 7;
    written.MaxFaces = 9;
    written.MaxSeconds = 2.5;
    {
        QSettings store(StorePath(), QSettings::IniFormat);
        SaveImportLimits(store, written);
    }
    const QSettings store(StorePath(), QSettings::IniFormat);
    LoadImportLimits(store, read);
    EXPECT_EQ(read.MaxFileBytes, written.MaxFileBytes);
    EXPECT_EQ(read.MaxVertices, 7u);
    EXPECT_EQ(read.MaxFaces, 9u);
    EXPECT_EQ(read.MaxSeconds, 2.5);
}

// A hand-edited store: what is not a usable value leaves the limit as it was.
TEST_F(ImportLimitSettingsTest, UnusableValuesKeepTheLimit)
{
    ASSERT_TRUE(m_folder.IsValid());
    // The integer limits get a word, a negative number and exponent notation: "1.5e9" is refused
    // although 1500000000 is a whole number. The seconds get a word, a negative number and an
    // infinity.
    const struct
    {
        const char* pKey;
        QVariant value;
    } kCases[] = {
        {"import/MaxFileBytes", QStringLiteral("lots")},
        {"import/MaxVertices", QStringLiteral("-5")},
        {"import/MaxFaces", QStringLiteral("1.5e9")},
        {"import/MaxSeconds", QStringLiteral("soon")},
        {"import/MaxSeconds", -1.0},
        {"import/MaxSeconds", QStringLiteral("inf")},
    };
    for (const auto& c : kCases)
    {
        {
            QSettings store(StorePath(), QSettings::IniFormat);
            // The cases share one file, so the key of the previous case has to go before the next
            // is written; otherwise a failure could stem from an earlier case.
            store.clear();
            store.setValue(c.pKey, c.value);
        }
        const QSettings store(StorePath(), QSettings::IniFormat);
        SImportLimits limits;
        LoadImportLimits(store, limits);
        const SImportLimits defaults;
        // All four limits are compared in each case, so a bad value under one key must not disturb
        // the other three either.
        EXPECT_EQ(limits.MaxFileBytes, defaults.MaxFileBytes) << c.pKey;
        EXPECT_EQ(limits.MaxVertices, defaults.MaxVertices) << c.pKey;
        EXPECT_EQ(limits.MaxFaces, defaults.MaxFaces) << c.pKey;
        EXPECT_EQ(limits.MaxSeconds, defaults.MaxSeconds) << c.pKey << " " << c.value.toString().toStdString();
    }
}

} // namespace

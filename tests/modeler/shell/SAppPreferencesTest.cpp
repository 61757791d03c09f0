/*
 * Covers the application preferences in three respects: loading from and saving to an INI store,
 * turning the shadow sample index into a count, and turning the auto-save minutes into timer
 * milliseconds. Load changes a member only if its key is present, so an empty store leaves
 * everything as it was. An out-of-range shadow index passes through the store unchanged and is
 * dealt with only when the count is asked for.
 */
#include "shell/SAppPreferences.h"

#include "TempSettingsStore.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace
{

// A store file of its own in a fresh folder.
class SAppPreferencesTest : public ::testing::Test
{
protected:
    QString StorePath() const { return m_folder.Path() + "/store.conf"; }

    TempSettingsStore m_folder;
};

TEST_F(SAppPreferencesTest, AnEmptyStoreLeavesTheDefaults)
{
    ASSERT_TRUE(m_folder.IsValid());
    const QSettings store(StorePath(), QSettings::IniFormat);
    SAppPreferences preferences;
    preferences.m_nSamples = 3; // an absent key keeps the member
    preferences.Load(store);
    EXPECT_TRUE(preferences.m_bHighlightSelectedGeneratorsNodes);
    EXPECT_FLOAT_EQ(preferences.m_fSizeIndicator, 6.0f);
    EXPECT_EQ(preferences.m_iCheckForUpdates, 1);
    EXPECT_TRUE(preferences.m_bMultithreading);
    EXPECT_FALSE(preferences.m_bAoOnSave);
    EXPECT_FLOAT_EQ(preferences.m_fAutosaveInterval, 5.0f);
    EXPECT_EQ(preferences.m_nSamples, 3);
    EXPECT_EQ(preferences.m_nShadowSamples, 1);
}

TEST_F(SAppPreferencesTest, SaveWritesEveryKeyWithItsTypeAndLoadReadsItBack)
{
    ASSERT_TRUE(m_folder.IsValid());
    SAppPreferences written;
    written.m_bWarnAboutNodeEditLosses = false;
    // 1.75 is exact in binary, so the way through a double and its text form loses nothing.
    written.m_fSizeIndicator = 1.75f;
    written.m_eControlScheme = 2;
    written.m_nShadowSamples = 9;
    {
        QSettings store(StorePath(), QSettings::IniFormat);
        written.Save(store);
        // The types are checked on the object that was just written, which still holds the
        // variants as they were set. An INI file is plain text, and values read back from it
        // arrive as strings.
        const QStringList keys = store.allKeys();
        EXPECT_EQ(keys.size(), SAppPreferences::kKeyCount);
        int nBools = 0;
        int nInts = 0;
        int nDoubles = 0;
        for (const QString& strKey : keys)
        {
            EXPECT_TRUE(strKey.startsWith("preferences/m_")) << strKey.toStdString();
            const int nType = store.value(strKey).typeId();
            nBools += nType == QMetaType::Bool;
            nInts += nType == QMetaType::Int;
            nDoubles += nType == QMetaType::Double;
        }
        // 18, 6 and 2 make 26 keys in all. A new preference has to raise the count of its type
        // here, and kKeyCount has to agree with the total.
        EXPECT_EQ(nBools, 18);
        EXPECT_EQ(nInts, 6);
        EXPECT_EQ(nDoubles, 2);
    }
    const QSettings store(StorePath(), QSettings::IniFormat);
    SAppPreferences read;
    read.Load(store);
    EXPECT_FALSE(read.m_bWarnAboutNodeEditLosses);
    EXPECT_FLOAT_EQ(read.m_fSizeIndicator, 1.75f);
    EXPECT_EQ(read.m_eControlScheme, 2);
    EXPECT_EQ(read.m_nShadowSamples, 9); // no range check
}

TEST(SAppPreferences, ShadowSamplesAreAnIndex)
{
    // Pairs of index and expected count. Indices 0 to 4 select 1, 5, 9, 17 and 25; those tried
    // outside that range, below as well as above, fall back to 1.
    const int anExpected[][2] = {{0, 1}, {1, 5}, {2, 9}, {3, 17}, {4, 25}, {5, 1}, {7, 1}, {-1, 1}};
    for (const auto& testCase : anExpected)
    {
        SAppPreferences preferences;
        preferences.m_nShadowSamples = testCase[0];
        EXPECT_EQ(preferences.GetShadowSampleCount(), testCase[1]) << testCase[0];
    }
}

} // namespace

namespace
{
// Minutes to the auto-save timer's milliseconds: single precision, truncated;
// nothing armed when off or not above 0.
TEST(SAppPreferencesAutoSave, IntervalInMilliseconds)
{
    // Half a minute is 0.5 * 60000 = 30000 ms. 1.0e30 minutes is far beyond an int, where a plain
    // conversion would be undefined, so the result is held at 2147483647, the largest 32-bit int.
    // Switched off gives 0 even with a valid interval.
    const struct
    {
        bool bEnabled;
        float fMinutes;
        int nMilliseconds;
    } kCases[] = {
        {true, 5.0f, 300000}, {true, 0.5f, 30000},  {true, 0.001f, 60},    {true, 1000.0f, 60000000},
        {false, 5.0f, 0},     {true, 0.0f, 0},      {true, -2.0f, 0},      {true, 1.0e30f, 2147483647},
    };
    for (const auto& c : kCases)
    {
        SAppPreferences preferences;
        preferences.m_bEnableAutosave = c.bEnabled;
        preferences.m_fAutosaveInterval = c.fMinutes;
        EXPECT_EQ(preferences.GetAutoSaveMilliseconds(), c.nMilliseconds) << c.bEnabled << " " << c.fMinutes;
    }
}
} // namespace

/*
 * Checks that SCompilerPreferences and its settings store agree in both directions: Load fills an
 * empty or partial store with defaults, stored values win over defaults, and Save followed by Load
 * gives the values back. The tests reach the same store directly through CompilerStore, so they
 * can prepare and inspect keys without the class under test.
 */
#include "TempSettingsStore.h"
#include "preferences/SCompilerPreferences.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

namespace
{

// Opens the store under the organization and application names of the class itself, so both sides
// meet in the same place. QSettings cannot be copied; the return relies on the object being built
// directly in the caller.
QSettings CompilerStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, SCompilerPreferences::kOrganization,
                     SCompilerPreferences::kApplication);
}

// Seven compiler paths and six interface settings make the 13 keys counted in the tests; a new
// preference changes both this table and those counts.
const std::vector<std::pair<const char*, QVariant>>& DefaultKeys()
{
    static const std::vector<std::pair<const char*, QVariant>> s_keys = {
        {"preferences/m_strShaderCompilerDX9", ""},
        {"preferences/m_strShaderCompilerDX11", ""},
        {"preferences/m_strShaderCompilerXB360", ""},
        {"preferences/m_strShaderCompilerXBOne", ""},
        {"preferences/m_strShaderCompilerPS3", ""},
        {"preferences/m_strShaderCompilerPS4", ""},
        {"preferences/m_strShaderCompilerPSVita", ""},
        {"preferences/m_bUseGroupStacking", true},
        {"preferences/m_bSmoothScrolling", true},
        {"preferences/m_iGroupClick", 0},
        {"preferences/m_bReversePanning", false},
        {"preferences/m_bReverseRotating", false},
        {"preferences/m_bReverseZooming", false},
    };
    return s_keys;
}

class CompilerPreferencesTest : public ::testing::Test
{
protected:
    // A fatal failure here skips the test body, so no test writes settings without a valid
    // temporary store.
    void SetUp() override { ASSERT_TRUE(m_store.IsValid()); }

    TempSettingsStore m_store;
};

TEST_F(CompilerPreferencesTest, LoadOnAnEmptyStoreWritesEveryKeyWithItsDefault)
{
    ASSERT_TRUE(CompilerStore().allKeys().isEmpty());
    SCompilerPreferences preferences;
    preferences.Load();

    const QSettings store = CompilerStore();
    // The count catches keys that are not in the table, and the loop catches missing ones;
    // together they pin the exact set.
    EXPECT_EQ(store.allKeys().size(), 13);
    for (const auto& key : DefaultKeys())
    {
        ASSERT_TRUE(store.contains(key.first)) << key.first;
        // Compared as text because a settings file may hand values back as strings: true is
        // matched as "true" and 0 as "0".
        EXPECT_EQ(store.value(key.first).toString(), key.second.toString()) << key.first;
    }
    EXPECT_TRUE(preferences.m_strShaderCompilerPS4.isEmpty()) << "no Windows path as a Linux default";
}

TEST_F(CompilerPreferencesTest, LoadTakesStoredValuesAndKeepsDefaultsForMissingKeys)
{
    {
        // The inner scope destroys this object before Load runs, which writes out its pending
        // changes.
        QSettings store = CompilerStore();
        store.setValue("preferences/m_strShaderCompilerPS4", "%SCE_ORBIS_SDK_DIR%/other/orbis-psslc.exe");
        store.setValue("preferences/m_iGroupClick", 1);
        store.setValue("preferences/m_bReversePanning", true);
        store.setValue("preferences/m_bSmoothScrolling", false);
    }
    SCompilerPreferences preferences;
    preferences.Load();
    // The %...% part comes back as it was stored; loading does not expand it.
    EXPECT_EQ(preferences.m_strShaderCompilerPS4, "%SCE_ORBIS_SDK_DIR%/other/orbis-psslc.exe");
    EXPECT_EQ(preferences.m_iGroupClick, 1);
    EXPECT_TRUE(preferences.m_bReversePanning);
    EXPECT_FALSE(preferences.m_bSmoothScrolling);
    EXPECT_TRUE(preferences.m_bUseGroupStacking);
    EXPECT_TRUE(preferences.m_strShaderCompilerXB360.isEmpty());
    // Four keys were stored beforehand, so Load has added the nine missing ones.
    EXPECT_EQ(CompilerStore().allKeys().size(), 13);
}

TEST_F(CompilerPreferencesTest, SavedValuesComeBackAndAnEmptyPathStaysEmpty)
{
    SCompilerPreferences saved;
    saved.m_strShaderCompilerDX9.clear();
    saved.m_strShaderCompilerPSVita = "%SCE_PSP2_SDK_DIR%/bin/psp2cgc.exe";
    saved.m_bUseGroupStacking = false;
    saved.m_iGroupClick = 1;
    saved.m_bReverseRotating = true;
    saved.m_bReverseZooming = true;
    saved.Save();

    // A second object, so the values can have come only from the store or from defaults.
    SCompilerPreferences loaded;
    loaded.Load();
    EXPECT_TRUE(loaded.m_strShaderCompilerDX9.isEmpty()) << "not the default";
    EXPECT_EQ(loaded.m_strShaderCompilerPSVita, "%SCE_PSP2_SDK_DIR%/bin/psp2cgc.exe");
    EXPECT_FALSE(loaded.m_bUseGroupStacking);
    EXPECT_EQ(loaded.m_iGroupClick, 1);
    // The one reverse flag that was not set stays false between two that are true, which would
    // expose keys mixed up among the three.
    EXPECT_FALSE(loaded.m_bReversePanning);
    EXPECT_TRUE(loaded.m_bReverseRotating);
    EXPECT_TRUE(loaded.m_bReverseZooming);
}

} // namespace

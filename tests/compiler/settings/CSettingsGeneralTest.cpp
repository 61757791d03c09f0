/*
 * Checks the general settings object by itself: which properties reach a file, which are taken
 * from one, their defaults, and how one step enables another. Edits take effect lazily: setting a
 * value only leaves an update pending, and the next read of a property's value runs it. Several
 * tests therefore read a value just for that effect. The host records property bar refreshes,
 * which shows whether an update has run.
 */
#include "SettingsTestHelpers.h"

#include "DecimalCommaLocale.h"
#include "settings/CSettingsGeneral.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace
{

class SettingsGeneralTest : public ::testing::Test
{
protected:
    // Returns the live property of m_general, so a test can change settings through it.
    ZelProperty* Property(CSettingsGeneral::EProperty eNumber) const
    {
        return m_general.GetPropertyByNumber(eNumber);
    }

    SettingsFileHost m_host{"/work/settings"};
    CSettingsGeneral m_general;
};

TEST_F(SettingsGeneralTest, WritesTheFirstFivePropertiesWithTheirDefaults)
{
    EXPECT_STREQ(m_general.GetTypeName(), "General");
    EXPECT_EQ(m_general.GetName(), std::string("General"));
    // Nine properties exist and five are written. The other four are the steps checked at the end,
    // which stay out of the file and default to true.
    ASSERT_EQ(m_general.GetNumberedPropertyCount(), 9u);
    const std::vector<WrittenProperty> written = WrittenProperties(m_general);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"General:Output directory", ""},
        {"General:Size scalar", "1"},
        {"General:LOD distance scalar", "1"},
        {"Memory:Unload hidden data", "false"},
        {"Steps:Clear output", "true"},
    };
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(written[i].m_strName, expected[i].first);
        EXPECT_EQ(written[i].m_value, std::optional<std::string>(expected[i].second)) << expected[i].first;
    }
    for (auto eStep : {CSettingsGeneral::COPY_TEXTURES, CSettingsGeneral::MAKE_ATLASES,
                       CSettingsGeneral::RENDER_BILLBOARDS, CSettingsGeneral::EXPORT_TREES})
        EXPECT_TRUE(Property(eStep)->GetBool()) << Property(eStep)->GetName();
}

TEST_F(SettingsGeneralTest, StepsInAFileAreNotReadButClearOutputIs)
{
    // The two unwritten steps are ignored even when a file lists them, while "Clear output" is
    // read. The scalar of -2 is raised to the lower limit, 0.
    ReadFromFile(m_general, {{"Steps:Make atlases", "false"},
                             {"Steps:Export trees", "false"},
                             {"Steps:Clear output", "false"},
                             {"General:Size scalar", "-2"}});
    EXPECT_TRUE(Property(CSettingsGeneral::MAKE_ATLASES)->GetBool());
    EXPECT_TRUE(Property(CSettingsGeneral::EXPORT_TREES)->GetBool());
    EXPECT_FALSE(Property(CSettingsGeneral::CLEAR_OUTPUT)->GetBool());
    EXPECT_EQ(Property(CSettingsGeneral::SIZE_SCALAR)->GetFloat(), 0.0) << "range 0 and up";
}

TEST_F(SettingsGeneralTest, RenderBillboardsIsEditableOnlyWhileAtlasesAreMade)
{
    ZelProperty* pRender = Property(CSettingsGeneral::RENDER_BILLBOARDS);
    // The edit alone changes nothing yet. The read that follows runs the pending update, which
    // disables the billboard step.
    Property(CSettingsGeneral::MAKE_ATLASES)->SetBool(false);
    (void)pRender->GetBool();
    EXPECT_FALSE(pRender->IsEnabled());
    ASSERT_FALSE(m_host.App().PropertyBarRefreshes().empty());
    // The refresh asks for neither a rebuild nor immediate handling.
    EXPECT_FALSE(m_host.App().PropertyBarRefreshes().back().m_bRebuild);
    EXPECT_FALSE(m_host.App().PropertyBarRefreshes().back().m_bNow);

    Property(CSettingsGeneral::MAKE_ATLASES)->SetBool(true);
    (void)pRender->GetBool();
    EXPECT_TRUE(pRender->IsEnabled());
    // With atlases back on, no property may stay disabled.
    for (size_t i = 0; i < m_general.GetNumberedPropertyCount(); ++i)
        EXPECT_TRUE(m_general.GetPropertyByNumber(i)->IsEnabled()) << i;
}

TEST_F(SettingsGeneralTest, ReadingLeavesAPendingStepEditToItsUpdate)
{
    (void)Property(CSettingsGeneral::MAKE_ATLASES)->GetBool();
    // The read above settled any earlier update, so records from here on belong to the edit below.
    m_host.App().ClearRecords();
    Property(CSettingsGeneral::MAKE_ATLASES)->SetBool(false);
    ReadFromFile(m_general, {{"Steps:Clear output", "true"}});
    EXPECT_TRUE(m_host.App().PropertyBarRefreshes().empty()) << "reading ran no update";
    (void)Property(CSettingsGeneral::CLEAR_OUTPUT)->GetBool();
    // Reading a different property, "Clear output", was enough to run the update left by the atlas
    // edit.
    EXPECT_FALSE(Property(CSettingsGeneral::RENDER_BILLBOARDS)->IsEnabled());
}

TEST_F(SettingsGeneralTest, ResetToDefaultsRestoresEveryProperty)
{
    // Changes a path, a scalar and two switches, one of them a step that is never written to a
    // file.
    Property(CSettingsGeneral::OUTPUT_DIRECTORY)->SetString("/work/out");
    Property(CSettingsGeneral::SIZE_SCALAR)->SetFloat(3.0);
    Property(CSettingsGeneral::UNLOAD_HIDDEN_DATA)->SetBool(true);
    Property(CSettingsGeneral::EXPORT_TREES)->SetBool(false);
    m_general.ResetToDefaults();
    // A new object supplies the expected values, so the defaults are not repeated here.
    CSettingsGeneral fresh;
    for (size_t i = 0; i < fresh.GetNumberedPropertyCount(); ++i)
        EXPECT_EQ(m_general.GetPropertyByNumber(i)->GetString(), fresh.GetPropertyByNumber(i)->GetString()) << i;
}

TEST_F(SettingsGeneralTest, ScalarsUseADecimalPointUnderACommaLocale)
{
    DecimalCommaLocale locale(LC_ALL);
    // The test needs a decimal-comma locale installed on the machine and is skipped without one.
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    // Formatting that followed the locale would write "1,5", and such parsing would stop at the
    // point and read 2.25 as 2. Both numbers are exact in binary, so they can be compared for
    // equality.
    Property(CSettingsGeneral::SIZE_SCALAR)->SetFloat(1.5);
    EXPECT_EQ(WrittenValue(m_general, "General:Size scalar"), std::optional<std::string>("1.5"));
    ReadFromFile(m_general, {{"General:LOD distance scalar", "2.25"}});
    EXPECT_EQ(Property(CSettingsGeneral::LOD_DISTANCE_SCALAR)->GetFloat(), 2.25);
}

} // namespace

// The atlas folder after the layout changed between two compiles: turning
// "Merge atlases" on leaves no billboard page of the earlier run, and keeps
// the files no compile writes.

#include "SampleWindowFixture.h"

#include <QPushButton>

#include <fstream>

namespace
{
class MergedAtlasOutputTest : public SampleWindowTest
{
protected:
    void Compile()
    {
        QTest::mouseClick(Form().m_pwCompile, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([this]() { return m_pWindow->GetProgressDialog() == nullptr; }));
        ASSERT_FALSE(Console().contains("[ERROR]")) << Console().toStdString();
    }
    QStringList Pages(const QString& strPattern) const
    {
        return QDir(AtlasFolder()).entryList({strPattern}, QDir::Files, QDir::Name);
    }
};

TEST_F(MergedAtlasOutputTest, AMergedCompileRemovesTheEarlierBillboardPagesAndKeepsOtherFiles)
{
    General(CSettingsGeneral::COPY_TEXTURES)->SetBool(false);
    General(CSettingsGeneral::EXPORT_TREES)->SetBool(false);
    ZelProperty* pMerge = Atlas()->GetPropertyByNumber(CSettingsAtlas::MERGE_ATLASES);
    pMerge->SetBool(false);
    RunIdle();
    ASSERT_NO_FATAL_FAILURE(Compile());
    ASSERT_TRUE(Pages("Samples_Billboards*").contains("Samples_Billboards.tga"))
        << Pages("*").join('|').toStdString();
    // Files of the user's beside the pages, one named like them.
    for (const char* pName : {"notes.txt", "Samples_Billboards.txt"})
        std::ofstream((AtlasFolder() + QLatin1Char('/') + QLatin1String(pName)).toStdString()) << "kept";

    pMerge->SetBool(true);
    RunIdle();
    ASSERT_NO_FATAL_FAILURE(Compile());
    EXPECT_EQ(Pages("Samples_Billboards*").join('|').toStdString(), "Samples_Billboards.txt");
    EXPECT_TRUE(Pages("Samples.tga").size() == 1) << "the merged page";
    EXPECT_EQ(Pages("notes.txt").size(), 1);
}
} // namespace

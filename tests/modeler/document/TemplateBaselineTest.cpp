// A saved template of a fixed little graph against a stored file, in the C
// locale and under a user locale with a decimal comma.
// Run with VERDAXION_REWRITE_BASELINES=1 to store the file anew after an
// intended change.

#include "SceneClipboardFixture.h"
#include "BaselineRewrite.h"

#include "DecimalCommaLocale.h"
#include "TestDataFiles.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
const char* const kBaseline = "templates/branch_template.xml";

// Identifiers differ from run to run: their texts become "*".
std::string MaskGuids(const std::string& strText)
{
    std::string strMasked;
    size_t nCopied = 0;
    for (size_t nTag = strText.find("GUID>"); nTag != std::string::npos; nTag = strText.find("GUID>", nTag + 5))
    {
        // Only opening tags ("<SourceGUID>"): their text runs to the next '<'.
        const size_t nOpen = strText.rfind('<', nTag);
        const size_t nTextEnd = strText.find('<', nTag);
        if (nOpen == std::string::npos || strText[nOpen + 1] == '/' || nTextEnd == std::string::npos)
            continue;
        strMasked.append(strText, nCopied, nTag + 5 - nCopied);
        strMasked += '*';
        nCopied = nTextEnd;
    }
    strMasked.append(strText, nCopied, std::string::npos);
    return strMasked;
}
} // namespace

// Tree - Trunk - Branch - Leaves, with fixed seeds and a few edited values;
// Branch and Leaves are saved as the template.
class TemplateBaselineTest : public SceneClipboardTest
{
protected:
    std::string SavedTemplateText()
    {
        CGenerator* pTrunk = AddGenerator("Trunk", Model().GetTreeGenerator());
        CGenerator* pBranch = AddGenerator("Branch", pTrunk);
        CGenerator* pLeaves = AddGenerator("Leaves", pBranch, CTreeModel::kTemplateLeaf);
        int nSeed = 1000;
        for (CGenerator* pGenerator : {pTrunk, pBranch, pLeaves})
        {
            std::vector<ZelProperty*> properties;
            pGenerator->GetProperties(properties, false);
            for (ZelProperty* pProperty : properties)
            {
                if (std::string(pProperty->GetName()).rfind("Random Seeds:", 0) == 0 &&
                    pProperty->GetType() == ZEL_TYPE_INTEGER)
                    pProperty->SetInt(nSeed++);
            }
        }
        pBranch->FindProperty("Segments:Multiplier")->SetFloat(1.75);
        pBranch->FindProperty("Texture Coordinates:Base:Style")->SetInt(1);
        pBranch->FindProperty("Branch:Clamp radius")->SetBool(false);
        pLeaves->SetHidden(true);

        const std::string strPath = m_dir.File("branch.vtp");
        Select({pBranch, pLeaves});
        EXPECT_TRUE(m_doc.SaveAsTemplate(strPath).Report(ZelSysApp::Instance()));
        ZelMasterXMLInterface xml;
        EXPECT_TRUE(xml.LoadFile(strPath.c_str()));
        return MaskGuids(XmlText(xml));
    }

    static void CompareWithBaseline(const std::string& strText)
    {
        const std::string strPath = TestDataPath(kBaseline);
        if (RewritesBaselines())
            std::ofstream(strPath, std::ios::binary) << strText;
        std::ifstream in(strPath, std::ios::binary);
        ASSERT_TRUE(in) << strPath;
        const std::string strStored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(strStored, strText);
    }
};

TEST_F(TemplateBaselineTest, ASavedTemplateMatchesTheStoredFile)
{
    const std::string strText = SavedTemplateText();
    CompareWithBaseline(strText);
    // What the stored file holds, spelled out where it matters.
    EXPECT_NE(std::string::npos, strText.find("<Level>1</Level>"));
    EXPECT_NE(std::string::npos, strText.find("<Level>2</Level>"));
    EXPECT_NE(std::string::npos, strText.find("1.75"));
    EXPECT_EQ(std::string::npos, strText.find("Trunk"));
}

TEST_F(TemplateBaselineTest, ATemplateSavedUnderACommaLocaleMatchesTheStoredFile)
{
    DecimalCommaLocale locale(LC_ALL);
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    const std::string strText = SavedTemplateText();
    EXPECT_EQ(',', std::localeconv()->decimal_point[0]) << "the locale is back after the save";

    // And read back under it.
    ClipboardTestDocument other;
    m_app.m_pDocument = &other;
    ASSERT_TRUE(other.LoadTemplate(m_dir.File("branch.vtp"), true, true).Report(ZelSysApp::Instance()));
    m_app.m_pDocument = &m_doc;
    const std::vector<CGenerator*>& loaded = other.GetTreeModel().GetGenerators();
    ASSERT_EQ(3u, loaded.size());
    CGenerator* pBranch = std::string(loaded[1]->GetName()) == "Branch" ? loaded[1] : loaded[2];
    EXPECT_DOUBLE_EQ(1.75, pBranch->FindProperty("Segments:Multiplier")->GetFloat());
    locale.Restore();
    CompareWithBaseline(strText);
}

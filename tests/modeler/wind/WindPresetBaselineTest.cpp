// Every wind property after each of the seven presets on the fixture tree,
// against a stored file. Run with VERDAXION_REWRITE_BASELINES=1 to store the
// file anew after an intended change.

#include "WindPresetFixture.h"
#include "BaselineRewrite.h"

#include "TestDataFiles.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
const char* const kBaseline = "wind/preset_baseline.txt";

TEST_F(WindPresetTest, EveryPresetMatchesTheStoredWindProperties)
{
    BuildTree();
    ASSERT_TRUE(Compute());
    // The description each kind proposes in the dialog.
    const int anDescriptions[WindWizardAnswers::kPlantKindCount] = {0, 2, 0, 3, 3, 0, 4};
    std::string strText;
    for (int nKind = 0; nKind < WindWizardAnswers::kPlantKindCount; ++nKind)
    {
        Fan().ResetToDefaults();
        WindWizardAnswers answers = Answers(nKind);
        answers.m_nLeafDescription = anDescriptions[nKind];
        answers.m_nConditions = 1;
        answers.m_vLeafRoles = {WindWizardAnswers::kLeaves};
        ASSERT_TRUE(Fan().ApplyPlantKindPreset(answers));
        strText += "== plant kind " + std::to_string(nKind) + "\n" + Dump(Fan());
    }

    const std::string strPath = TestDataPath(kBaseline);
    if (RewritesBaselines())
        std::ofstream(strPath, std::ios::binary) << strText;
    std::ifstream in(strPath, std::ios::binary);
    ASSERT_TRUE(in) << strPath;
    const std::string strStored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(strStored == strText) << "differs from " << strPath;
}
} // namespace

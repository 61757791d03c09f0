/*
 * Checks that saving a model whose lightmap pass fails depends on the answer to a question, by
 * going through no handler, a refusal and a consent in turn.
 */
#include "ModelFileFixture.h"
#include "ZelSysApp.h"

#include <string>

using ModelFileLightmapSave = ModelFileTest;

// Without lightmap coordinates (here: no root node) the save asks; Yes
// saves anyway, No (or no one to ask) writes nothing.
TEST_F(ModelFileLightmapSave, FailedLightmapPassAsksBeforeSaving)
{
    CTreeModel& model = m_document.GetTreeModel();
    model.Clear(true, true);
    ASSERT_EQ(model.GetRootNode(), nullptr);

    // No question handler is set yet, so the save fails by itself. Empty text from Read shows that
    // nothing was written.
    const std::string strUnasked = PathOf("unasked.vpm");
    EXPECT_FALSE(m_document.Save(strUnasked, false).Report(ZelSysApp::Instance()));
    EXPECT_TRUE(ZelTestScratchDir::Read(strUnasked).empty());

    int nAsked = 0;
    bool bAnswer = false;
    // The handler captures by reference, so changing bAnswer later is enough to turn the refusal
    // into a consent, and nAsked counts one question per save.
    model.GetBakeTools().SetQuestionHandler([&](const char* pTitle, const char*) {
        ++nAsked;
        EXPECT_STREQ(pTitle, "Save");
        return bAnswer;
    });
    const std::string strNo = PathOf("no.vpm");
    EXPECT_FALSE(m_document.Save(strNo, false).Report(ZelSysApp::Instance()));
    EXPECT_TRUE(ZelTestScratchDir::Read(strNo).empty());
    EXPECT_EQ(nAsked, 1);

    bAnswer = true;
    const std::string strYes = PathOf("yes.vpm");
    EXPECT_TRUE(m_document.Save(strYes, false).Report(ZelSysApp::Instance()));
    EXPECT_FALSE(ZelTestScratchDir::Read(strYes).empty());
    EXPECT_EQ(nAsked, 2);
}

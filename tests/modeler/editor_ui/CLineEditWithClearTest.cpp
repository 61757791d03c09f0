/*
 * Types into the line edit and empties it with its own button, once for each of two tints,
 * checking that style sheet and button visibility follow the text.
 */
#include "CLineEditWithClear.h"
#include "EditorUiFixture.h"

#include <QTest>
#include <QToolButton>

namespace
{

using CLineEditWithClearTest = EditorUiTest;

TEST_F(CLineEditWithClearTest, TextTintsAndShowsTheButtonThatEmptiesIt)
{
    for (const char* pTint : {CLineEditWithClear::kCompilerTint, CLineEditWithClear::kModelerTint})
    {
        CLineEditWithClear edit(nullptr, pTint);
        edit.resize(150, 24);
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
        EXPECT_FALSE(edit.GetClearButton()->isVisible());
        EXPECT_TRUE(edit.styleSheet().startsWith("padding-right:"));

        QTest::keyClicks(&edit, "bark");
        EXPECT_EQ(edit.styleSheet(), pTint);
        EXPECT_TRUE(edit.GetClearButton()->isVisible());

        QTest::mouseClick(edit.GetClearButton(), Qt::LeftButton);
        EXPECT_TRUE(edit.text().isEmpty());
        // Clearing leaves an empty style sheet, not the padding rule the edit had before anything
        // was typed.
        EXPECT_TRUE(edit.styleSheet().isEmpty());
        EXPECT_FALSE(edit.GetClearButton()->isVisible());
    }
}

} // namespace

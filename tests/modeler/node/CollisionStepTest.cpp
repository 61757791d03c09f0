#include "RecordingHostServices.h"
#include "RecordingSysApp.h"
#include "node/CNodeForce.h"
#include "node/CollisionStep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each answer of a force binding sets its own mark; an answer of no known
// kind is reported to the console the growing node handed in (not to the
// registered application) and leaves every mark alone.
TEST(CollisionStep, EachAnswerSetsItsMarkAndAnUnknownOneIsReportedToTheConsoleHandedIn)
{
    RecordingSysApp app;
    RecordingHostServices console;
    struct Case
    {
        int m_nResult;
        bool m_bDeflected, m_bStopped, m_bCut, m_bRemoved;
    };
    const Case aCases[] = {
        {CNodeForce::kCollisionNone, false, false, false, false},
        {CNodeForce::kCollisionDeflected, true, false, false, false},
        {CNodeForce::kCollisionStop, false, true, false, false},
        {CNodeForce::kCollisionCut, false, false, true, false},
        {CNodeForce::kCollisionRemove, false, false, false, true},
    };
    for (const Case& c : aCases)
    {
        CollisionStep step;
        EXPECT_TRUE(step.Take(console, c.m_nResult, "Spine 3")) << c.m_nResult;
        EXPECT_EQ(c.m_bDeflected, step.m_bDeflected) << c.m_nResult;
        EXPECT_EQ(c.m_bStopped, step.m_bStopped) << c.m_nResult;
        EXPECT_EQ(c.m_bCut, step.m_bCut) << c.m_nResult;
        EXPECT_EQ(c.m_bRemoved, step.m_bRemoved) << c.m_nResult;
    }
    EXPECT_TRUE(console.m_vLines.empty());

    CollisionStep step;
    EXPECT_FALSE(step.Take(console, 7, "Spine 3"));
    EXPECT_FALSE(step.m_bDeflected || step.m_bStopped || step.m_bCut || step.m_bRemoved);
    EXPECT_EQ(std::vector<std::string>{"<error>[INTERNAL ERROR - 'Spine 3']Invalid collision type.\n"},
              console.m_vLines);
    EXPECT_TRUE(app.ConsoleLines().empty()) << app.ConsoleText();
}

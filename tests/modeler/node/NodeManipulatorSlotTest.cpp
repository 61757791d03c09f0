#include "RecordingHostServices.h"
#include "RecordingSysApp.h"
#include "node/NodeManipulatorSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A slot inside the view's list is handed back without a word; one past its
// end gives null and the warning naming the node (and, where given, the
// handle) goes to the console the node handed in, not to the registered
// application.
TEST(NodeManipulatorSlot, ASlotPastTheListWarnsTheConsoleHandedIn)
{
    RecordingSysApp app;
    RecordingHostServices console;
    std::vector<NodeManipulatorRecord> records(3);

    EXPECT_EQ(&records[2], NodeManipulatorSlot(console, records, 2, "Leaves 1"));
    EXPECT_EQ(&records[0], NodeManipulatorSlot(console, records, 0, "Branch 2", 4));
    EXPECT_TRUE(console.m_vLines.empty());

    EXPECT_EQ(nullptr, NodeManipulatorSlot(console, records, 3, "Leaves 1"));
    EXPECT_EQ(nullptr, NodeManipulatorSlot(console, records, 5, "Branch 2", 4));
    const std::vector<std::string> vExpected = {
        "<warning>[INTERNAL WARNING]Node manipulator out of bounds [Leaves 1, 3].\n",
        "<warning>[INTERNAL WARNING]Node manipulator out of bounds [Branch 2, 5 - 4].\n",
    };
    EXPECT_EQ(vExpected, console.m_vLines);
    EXPECT_TRUE(app.ConsoleLines().empty()) << app.ConsoleText();
}

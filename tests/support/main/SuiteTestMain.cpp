#include <gtest/gtest.h>

// The test programs' entry. CTest runs each suite of most programs in a
// process of its own; a run in which every case skipped exits with 77, which
// CTest reports as skipped rather than passed.
int main(int nArgc, char** apArgv)
{
    testing::InitGoogleTest(&nArgc, apArgv);
    const int nResult = RUN_ALL_TESTS();
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    if (nResult == 0 && unit.successful_test_count() == 0 && unit.skipped_test_count() > 0)
        return 77;
    return nResult;
}

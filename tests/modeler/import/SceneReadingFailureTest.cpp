// Why a reading of a scene file gave no records, as the user reads it: a
// reading process that crashed is the scene library failing on the file.

#include "import/SceneReadingFailure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(SceneReadingFailure, ACrashNamesTheFileAndTheSignal)
{
    const std::string strFile = "/scenes/tree.dae";
    SImportLimits limits;
    limits.MaxSeconds = 0.5;
    struct Case
    {
        const char* m_pName;
        const char* m_pScript;
        std::string m_strFailure;
    };
    const Case aCases[] = {
        {"crashed", "ulimit -c 0; kill -SEGV $$",
         "the scene library could not read [" + strFile +
             "] (its reading process ended on signal 11, Segmentation fault)"},
        {"aborted", "ulimit -c 0; kill -ABRT $$",
         "the scene library could not read [" + strFile + "] (its reading process ended on signal 6, Aborted)"},
        {"failed", "exit 3", "the reading process ended with exit code 3 without an answer"},
        {"stopped", "exec sleep 1000",
         "reading the file took longer than the import limit of 0.5 seconds; it was stopped"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        const SChildAnswer child =
            RunTimeLimitedChild({"/bin/sh", "-c", c.m_pScript}, SChildLimits{limits.MaxSeconds, 0});
        EXPECT_EQ(SceneReadingFailure(child, strFile, limits), c.m_strFailure);
    }
}

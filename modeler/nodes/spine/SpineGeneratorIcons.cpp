/*
 * Maps three switches to an entry of a fixed path table. Choose relies on the table's order:
 * entries 0 to 2 have branches, 3 to 5 do not, and each trio runs plain, leaf-style frond, frond.
 */
#include "nodes/spine/SpineGeneratorIcons.h"

const char* const SpineGeneratorIcons::s_apPaths[6] = {
    "/../app_data/generator_branch.tga",      "/../app_data/generator_branch-frond-leaf.tga",
    "/../app_data/generator_branch-frond.tga", "/../app_data/generator_spine.tga",
    "/../app_data/generator_frond_leaf.tga",  "/../app_data/generator_frond.tga"};

const char* SpineGeneratorIcons::Choose(bool bBranch, bool bFrond, bool bLeafStyle)
{
    // Without fronds the leaf-style switch does not matter.
    if (bBranch)
        return !bFrond ? s_apPaths[0] : (bLeafStyle ? s_apPaths[1] : s_apPaths[2]);
    return !bFrond ? s_apPaths[3] : (bLeafStyle ? s_apPaths[4] : s_apPaths[5]);
}

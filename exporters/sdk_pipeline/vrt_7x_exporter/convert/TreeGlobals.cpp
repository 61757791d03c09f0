/*
 * Carries the values that belong to the tree as a whole from the raw tree into the run-time tree
 * and derives the two LOD ranges from its distances. BuildTreeGlobals calls BuildCollisionObjects
 * and then fills the extents, the LOD profile and the user texts. The configuration only chooses
 * the wording of a warning.
 */
#include "convert/TreeGlobals.h"

#include <algorithm>

#include "run/ExporterConsole.h"

namespace Verdaxion
{

// The copy loop below runs to the run-time count and indexes the raw array with it, so the two
// counts have to agree.
static_assert(RAW_USER_DATA_COUNT == STreeData70::c_nUserDataCount, "one run-time text per raw user text");

bool BuildTreeGlobals(STreeData70& sTree, const SRawTree& sRawTree, const SVrt70ExporterConfig& sConfig)
{
    BuildCollisionObjects(sTree, sRawTree);

    std::copy(sRawTree.m_afBoundsMin, sRawTree.m_afBoundsMin + 3, sTree.m_sExtents.m_afMin);
    std::copy(sRawTree.m_afBoundsMax, sRawTree.m_afBoundsMax + 3, sTree.m_sExtents.m_afMax);

    sTree.m_bLodEnabled = sRawTree.m_bLodEnabled;
    // Disabled LODs only cause a message. The profile below is still filled from the raw
    // distances.
    if (!sRawTree.m_bLodEnabled)
    {
        if (sConfig.m_bForestPreset)
            PrintConsoleLine("\n<warning>LOD is disabled on [%s] which may incur a performance penalty; however, "
                             "this is common with grass models\n\n", sTree.m_strTreeName.c_str( ));
        else
            PrintConsoleLine("\n<warning>LOD is disabled on [%s] which will likely incur a substantial performance "
                             "penalty; recommend enabling in Modeler app\n\n", sTree.m_strTreeName.c_str( ));
    }

    SLodProfile& sProfile = sTree.m_sLodProfile;
    sProfile.m_fNear = sRawTree.m_fNear;
    sProfile.m_fFar = sRawTree.m_fFar;
    sProfile.m_fBillboardStart = sRawTree.m_fBillboardStart;
    sProfile.m_fBillboardEnd = sRawTree.m_fBillboardEnd;
    // The ranges are plain differences: near 10 and far 60 give a 3D range of 50, and equal
    // distances give 0.
    sProfile.m_f3dRange = sRawTree.m_fFar - sRawTree.m_fNear;
    sProfile.m_fBillboardRange = sRawTree.m_fBillboardEnd - sRawTree.m_fBillboardStart;
    sProfile.m_bLodIsEnabled = sRawTree.m_bLodEnabled;

    for (int i = 0; i < STreeData70::c_nUserDataCount; ++i)
        sTree.m_astrUserData[i] = sRawTree.m_astrUserData[i];
    return true;
}

void BuildCollisionObjects(STreeData70& sTree, const SRawTree& sRawTree)
{
    // Clearing first makes a repeated call replace the objects instead of adding them a second
    // time.
    sTree.m_vCollisionObjects.clear( );
    sTree.m_vCollisionObjects.reserve(sRawTree.m_vCollisionObjects.size( ));
    for (const SRawCollisionObject& sRaw : sRawTree.m_vCollisionObjects)
    {
        SCollisionObject sObject;
        sObject.m_strUserData = sRaw.m_strUserData;
        std::copy(sRaw.m_afPosition, sRaw.m_afPosition + 3, sObject.m_afPosition);
        std::copy(sRaw.m_afPosition2, sRaw.m_afPosition2 + 3, sObject.m_afPosition2);
        sObject.m_fRadius = sRaw.m_fRadius;
        sTree.m_vCollisionObjects.push_back(sObject);
    }
}

} // namespace Verdaxion

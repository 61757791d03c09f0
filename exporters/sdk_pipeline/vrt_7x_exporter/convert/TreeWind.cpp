#include "convert/TreeWind.h"

#include <algorithm>
#include <cstddef>

#include "Core/HalfFloat.h"
#include "Formats/WindRecordRuns.h"
#include "convert/WindOption.h"

namespace Verdaxion
{

static_assert(Verdaxion::NUM_WIND_OPTIONS == WindBlock::kShaderOptionCount, "a run-time tree has the shader options");

namespace
{

using WindBlock::SFloatRun;

constexpr size_t c_uiFloat = sizeof(float);

// Where the run-time parameters sit in the raw record: all in its order,
// without the raw branch values after the levels (rolling, level-1 length,
// anchor) and with the rolling branch ripple and field minimum as halves.
constexpr SFloatRun c_asParameterRuns[] =
{
    // Settings, oscillation, whole tree and both branch levels.
    {offsetof(SRawWind, m_fStrengthResponse), offsetof(SWindParams, m_fStrengthResponse),
     (offsetof(SWindParams, m_asLeaf) - offsetof(SWindParams, m_fStrengthResponse)) / c_uiFloat},
    // Leaf groups, fronds and the rolling noise.
    {offsetof(SRawWind, m_asLeafGroups), offsetof(SWindParams, m_asLeaf),
     (offsetof(SWindParams, m_uiBranchRipple) - offsetof(SWindParams, m_asLeaf)) / c_uiFloat},
    // The rest of the rolling values and the gusts.
    {offsetof(SRawWind, m_fRollingBranchLightingAdjust), offsetof(SWindParams, m_fBranchLightingAdjust),
     (sizeof(SWindParams) - offsetof(SWindParams, m_fBranchLightingAdjust)) / c_uiFloat},
};
static_assert(WindBlock::RunsFit(c_asParameterRuns, sizeof(SWindParams)), "the runs lie inside both records");

} // namespace

bool BuildWind(STreeData70& sTree, const SRawTree& sRawTree, const SVrt70ExporterConfig& sConfig)
{
    SWind& sWind = sTree.m_sWind;
    const SRawWind& sRaw = sRawTree.m_sWind;

    WindBlock::CopyRunsOutOfRecord(sRaw, c_asParameterRuns, sWind.m_sParams);
    sWind.m_sParams.m_uiBranchRipple = FloatToHalf(sRaw.m_fRollingBranchRipple);
    sWind.m_sParams.m_uiBranchFieldMin = FloatToHalf(sRaw.m_fRollingBranchFieldMin);
    // The options switch shader code on; without -wind the tree sways nowhere.
    for (int i = 0; i < NUM_WIND_OPTIONS; ++i)
        sWind.m_abOptions[i] = (sConfig.m_bWind && sRaw.m_abOptions[WindBlock::ShaderOptionBlockIndex(i)]) ? 1 : 0;
    std::copy(sRaw.m_afBranchWindAnchor, sRaw.m_afBranchWindAnchor + 3, sWind.m_afAnchor);
    sWind.m_fAnchorDistance = sRaw.m_fBranchMaxLevel1Length;
    return true;
}

} // namespace Verdaxion

/*
 * Holds the wind settings of a tree in the same layout as a run-time file, so that
 * CParser::ParseWind can copy the parameter block with one memcpy. The static assertions pin the
 * size and the offsets that this copy and the later byte swapping rely on. A new SWind starts with
 * the defaults of the SWindParams constructor, zeroed options and a zero anchor, and loading
 * replaces them.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace Verdaxion
{

// Sizes the curves inside SWindParams, so a change moves the fields behind them and trips the
// assertions below.
const int WIND_CURVE_SIZE = 10;
const int WIND_OSCILLATION_CURVE_COUNT = 10;
// Stands outside the asserted layout, but CParser::ParseWind reads exactly this many option bytes,
// so it has to match the file.
const int WIND_OPTION_COUNT = 28;

// Wind parameters of a run-time tree: 1332 bytes, the image stored in a run-time
// file. Every value is a 32-bit float except the two half floats at 1284 and 1286.
struct SWindParams
{
    // The values run from 0 to 9, as many as m_aafOscillation has rows; a new one would need a
    // larger WIND_OSCILLATION_CURVE_COUNT and so a different file layout.
    enum EOscillation
    {
        OSC_GLOBAL, OSC_BRANCH_1, OSC_BRANCH_2, OSC_LEAF_RIPPLE_1, OSC_LEAF_TUMBLE_1, OSC_LEAF_TWITCH_1,
        OSC_LEAF_RIPPLE_2, OSC_LEAF_TUMBLE_2, OSC_LEAF_TWITCH_2, OSC_FROND_RIPPLE
    };

    // Three curves of 10 floats and 3 single floats make 33 floats, or 132 bytes, which puts the
    // second level at 504 + 132 = 636.
    struct SBranchLevel
    {
        float   m_afDistance[WIND_CURVE_SIZE];
        float   m_afDirectionAdherence[WIND_CURVE_SIZE];
        float   m_afWhip[WIND_CURVE_SIZE];
        float   m_fTurbulence;
        float   m_fTwitch;
        float   m_fTwitchFreqScale;
    };

    // Five curves of 10 floats and 6 single floats make 56 floats, or 224 bytes: the second group
    // starts at 768 + 224 = 992 and ends at 1216.
    struct SLeafGroup
    {
        float   m_afRippleDistance[WIND_CURVE_SIZE];
        float   m_afTumbleFlip[WIND_CURVE_SIZE];
        float   m_afTumbleTwist[WIND_CURVE_SIZE];
        float   m_afTumbleDirectionAdherence[WIND_CURVE_SIZE];
        float   m_afTwitchThrow[WIND_CURVE_SIZE];
        float   m_fTwitchSharpness;
        float   m_fRollMaxScale;
        float   m_fRollMinScale;
        float   m_fRollSpeed;
        float   m_fRollSeparation;
        float   m_fLeewardScalar;
    };

    float           m_fStrengthResponse;                                            // 0
    float           m_fDirectionResponse;
    float           m_fAnchorOffset;
    float           m_fAnchorDistanceScale;
    float           m_aafOscillation[WIND_OSCILLATION_CURVE_COUNT][WIND_CURVE_SIZE];  // 16
    float           m_fGlobalHeight;                                                // 416
    float           m_fGlobalHeightExponent;
    float           m_afGlobalDistance[WIND_CURVE_SIZE];                            // 424
    float           m_afGlobalDirectionAdherence[WIND_CURVE_SIZE];                  // 464
    SBranchLevel    m_asBranch[2];                                                  // 504, 636
    SLeafGroup      m_asLeaf[2];                                                    // 768, 992
    float           m_afFrondRippleDistance[WIND_CURVE_SIZE];                       // 1216
    float           m_fFrondRippleTile;                                             // 1256
    float           m_fFrondRippleLightingScalar;
    float           m_fRollingNoiseSize;                                            // 1264
    float           m_fRollingNoiseTwist;
    float           m_fRollingNoiseTurbulence;
    float           m_fRollingNoisePeriod;
    float           m_fRollingNoiseSpeed;
    // The two 16-bit values fill one 4-byte word together, so the next float lands on 1288 without
    // padding. They must be byte-swapped as two shorts, since a word swap would also exchange the
    // two values.
    uint16_t        m_uiBranchRipple;                                               // 1284, half float
    uint16_t        m_uiBranchFieldMin;                                             // 1286, half float
    float           m_fBranchLightingAdjust;                                        // 1288
    float           m_fBranchVerticalOffset;
    float           m_fLeafRippleMin;
    float           m_fLeafTumbleMin;
    float           m_fGustFrequency;                                               // 1304
    float           m_fGustStrengthMin;
    float           m_fGustStrengthMax;
    float           m_fGustDurationMin;
    float           m_fGustDurationMax;
    float           m_fGustRiseScalar;
    float           m_fGustFallScalar;                                              // 1328

                    SWindParams(void);
};

// Wind of a loaded tree: the parameters, one byte per wind shader option, the
// wind anchor and the anchor distance.
struct SWind
{
    // Filled by a raw copy, so for a file of the other byte order it holds unconverted values
    // until CParser::ConvertByteOrder has run. The anchor and its distance are already converted
    // when they are read.
    SWindParams     m_sParams;
    unsigned char   m_abOptions[WIND_OPTION_COUNT];
    float           m_afAnchor[3];
    float           m_fAnchorDistance;

                    SWind(void) : m_abOptions( ), m_afAnchor( ), m_fAnchorDistance(0.0f) { }
};

// The last field starts at 1328 and takes 4 bytes, which gives 1332. CParser repeats 1332 and 1284
// as constants of its own, so a layout change has to be made there too.
static_assert(sizeof(SWindParams) == 1332, "wind parameter layout");
static_assert(offsetof(SWindParams, m_fGlobalHeight) == 416, "wind parameter layout");
static_assert(offsetof(SWindParams, m_asBranch) == 504, "wind parameter layout");
static_assert(offsetof(SWindParams, m_asLeaf) == 768, "wind parameter layout");
static_assert(offsetof(SWindParams, m_afFrondRippleDistance) == 1216, "wind parameter layout");
static_assert(offsetof(SWindParams, m_uiBranchRipple) == 1284, "wind parameter layout");
static_assert(offsetof(SWindParams, m_fBranchLightingAdjust) == 1288, "wind parameter layout");
static_assert(offsetof(SWindParams, m_fGustFallScalar) == 1328, "wind parameter layout");

// The empty initializers zero the curves and the nested structures, so the loops in the body only
// have to set the single values of the branch levels and leaf groups.
inline SWindParams::SWindParams(void)
    : m_fStrengthResponse(5.0f), m_fDirectionResponse(2.5f), m_fAnchorOffset(0.0f), m_fAnchorDistanceScale(1.0f),
      m_aafOscillation( ),
      m_fGlobalHeight(50.0f), m_fGlobalHeightExponent(2.0f), m_afGlobalDistance( ), m_afGlobalDirectionAdherence( ),
      m_asBranch( ), m_asLeaf( ), m_afFrondRippleDistance( ),
      m_fFrondRippleTile(10.0f), m_fFrondRippleLightingScalar(1.0f),
      m_fRollingNoiseSize(0.005f), m_fRollingNoiseTwist(9.0f), m_fRollingNoiseTurbulence(32.0f),
      m_fRollingNoisePeriod(0.4f), m_fRollingNoiseSpeed(0.05f),
      m_uiBranchRipple(0x0000), m_uiBranchFieldMin(0x3800),     // halves 0.0 and 0.5
      m_fBranchLightingAdjust(0.5f), m_fBranchVerticalOffset(-0.5f), m_fLeafRippleMin(0.5f), m_fLeafTumbleMin(0.5f),
      m_fGustFrequency(0.0f), m_fGustStrengthMin(0.5f), m_fGustStrengthMax(1.0f), m_fGustDurationMin(1.0f),
      m_fGustDurationMax(4.0f), m_fGustRiseScalar(1.0f), m_fGustFallScalar(1.0f)
{
    for (SBranchLevel& sBranch : m_asBranch)
    {
        sBranch.m_fTurbulence = 0.3f;
        sBranch.m_fTwitch = 0.75f;
        sBranch.m_fTwitchFreqScale = 0.3f;
    }
    for (SLeafGroup& sLeaf : m_asLeaf)
    {
        sLeaf.m_fTwitchSharpness = 20.0f;
        sLeaf.m_fRollMaxScale = 1.0f;
        sLeaf.m_fRollMinScale = 1.0f;
        sLeaf.m_fRollSpeed = 0.3f;
        sLeaf.m_fRollSeparation = 0.005f;
        sLeaf.m_fLeewardScalar = 1.0f;
    }
}

} // namespace Verdaxion

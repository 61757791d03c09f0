#include "raw/RawWind.h"

#include "ExporterUtilities.h"
#include "Formats/WindBlock.h"
#include "raw/RawXmlValues.h"


#include <cstring>

namespace
{
// An attribute name and the float it fills.
struct SFloatAttribute
{
    const char* m_strName;
    float*      m_pTarget;
};

template <size_t N>
void ReadFloats(const pugi::xml_node& element, const SFloatAttribute (&aAttributes)[N])
{
    for (const SFloatAttribute& attribute : aAttributes)
        ReadFloatAttribute(element, attribute.m_strName, *attribute.m_pTarget);
}

void ReadCurve(const pugi::xml_node& element, const char* strChild, float* afCurve)
{
    ReadFloatList(element, strChild, afCurve, RAW_WIND_CURVE_POINTS);
}

pugi::xml_node Child(const pugi::xml_node& element, const char* strName)
{
    return element.child(strName);
}

void ReadBranchLevel(const pugi::xml_node& level, SRawWindBranchLevel& branch)
{
    ReadCurve(level, "Distance", branch.m_afDistance);
    ReadCurve(level, "DirectionAdherence", branch.m_afDirectionAdherence);
    ReadCurve(level, "Whip", branch.m_afWhip);
    ReadFloats(level, {{"Turbulence", &branch.m_fTurbulence},
                       {"Twitch", &branch.m_fTwitch},
                       {"TwitchFrequencyScale", &branch.m_fTwitchFrequencyScale}});
}

void ReadLeafGroup(const pugi::xml_node& group, SRawWindLeafGroup& leaf)
{
    ReadCurve(group, "RippleDistance", leaf.m_afRippleDistance);
    ReadCurve(group, "TumbleFlip", leaf.m_afTumbleFlip);
    ReadCurve(group, "TumbleTwist", leaf.m_afTumbleTwist);
    ReadCurve(group, "TumbleDirectionAdherence", leaf.m_afTumbleDirectionAdherence);
    ReadCurve(group, "TwitchThrow", leaf.m_afTwitchThrow);
    ReadFloats(group, {{"TwitchSharpness", &leaf.m_fTwitchSharpness},
                       {"RollMaxScale", &leaf.m_fRollMaxScale},
                       {"RollMinScale", &leaf.m_fRollMinScale},
                       {"RollSpeed", &leaf.m_fRollSpeed},
                       {"RollSeparation", &leaf.m_fRollSeparation},
                       {"LeewardScalar", &leaf.m_fLeewardScalar}});
}
} // namespace

SRawWind::SRawWind()
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    m_fModelerStrength = 0.3f;
    m_afModelerDirection[0] = 1.0f;
}

const char* RawWindOptionName(int nOption)
{
    return nOption >= 0 && nOption < RAW_WIND_OPTION_COUNT ? WindBlock::OptionName(nOption) : nullptr;
}

void ReadRawWind(const pugi::xml_node& root, SRawWind& wind)
{
    const pugi::xml_node windElement = Child(root, WindBlock::kWind);
    if (!windElement)
        return;

    const pugi::xml_node options = Child(windElement, WindBlock::kEffectOptions);
    if (options)
        for (int nOption = 0; nOption < RAW_WIND_OPTION_COUNT; ++nOption)
            ReadBoolAttribute(options, WindBlock::OptionName(nOption), wind.m_abOptions[nOption]);

    const pugi::xml_node settings = Child(windElement, WindBlock::kSettings);
    if (settings)
        ReadFloats(settings, {{"StrengthResponse", &wind.m_fStrengthResponse},
                              {"DirectionResponse", &wind.m_fDirectionResponse},
                              {"AnchorOffset", &wind.m_fAnchorOffset},
                              {"AnchorDistanceScale", &wind.m_fAnchorDistanceScale}});

    const pugi::xml_node oscillation = Child(windElement, WindBlock::kOscillation);
    if (oscillation)
        for (int nCurve = 0; nCurve < RAW_WIND_OSCILLATION_CURVES; ++nCurve)
            ReadCurve(oscillation, WindBlock::OscillationName(nCurve), wind.m_aafOscillation[nCurve]);

    const pugi::xml_node global = Child(windElement, WindBlock::kGlobal);
    if (global)
    {
        ReadFloats(global, {{"Height", &wind.m_fGlobalHeight}, {"HeightExponent", &wind.m_fGlobalHeightExponent}});
        ReadCurve(global, "Distance", wind.m_afGlobalDistance);
        ReadCurve(global, "DirectionAdherence", wind.m_afGlobalDirectionAdherence);
    }

    const pugi::xml_node branch = Child(windElement, WindBlock::kBranch);
    if (branch)
    {
        for (int nLevel = 0; nLevel < 2; ++nLevel)
        {
            const pugi::xml_node level = branch.child(nLevel == 0 ? "Level0" : "Level1");
            if (level)
                ReadBranchLevel(level, wind.m_asBranchLevels[nLevel]);
        }
        ReadFloats(branch, {{"RollingMaxScale", &wind.m_fBranchRollingMaxScale},
                            {"RollingMinScale", &wind.m_fBranchRollingMinScale},
                            {"RollingSpeed", &wind.m_fBranchRollingSpeed},
                            {"RollingRipple", &wind.m_fBranchRollingRipple},
                            {"MaxLevel1Length", &wind.m_fBranchMaxLevel1Length},
                            {"WindAnchorX", &wind.m_afBranchWindAnchor[0]},
                            {"WindAnchorY", &wind.m_afBranchWindAnchor[1]},
                            {"WindAnchorZ", &wind.m_afBranchWindAnchor[2]}});
    }

    const pugi::xml_node leaf = Child(windElement, WindBlock::kLeaf);
    if (leaf)
        for (int nGroup = 0; nGroup < 2; ++nGroup)
        {
            const pugi::xml_node group = leaf.child(nGroup == 0 ? "Group0" : "Group1");
            if (group)
                ReadLeafGroup(group, wind.m_asLeafGroups[nGroup]);
        }

    const pugi::xml_node frond = Child(windElement, WindBlock::kFrond);
    if (frond)
    {
        ReadCurve(frond, "RippleDistance", wind.m_afFrondRippleDistance);
        ReadFloats(frond, {{"RippleTile", &wind.m_fFrondRippleTile},
                           {"RippleLightingScalar", &wind.m_fFrondRippleLightingScalar}});
    }

    const pugi::xml_node rolling = Child(windElement, WindBlock::kRolling);
    if (rolling)
        ReadFloats(rolling, {{"NoiseSize", &wind.m_fRollingNoiseSize},
                             {"NoiseTwist", &wind.m_fRollingNoiseTwist},
                             {"NoiseTurbulence", &wind.m_fRollingNoiseTurbulence},
                             {"NoisePeriod", &wind.m_fRollingNoisePeriod},
                             {"NoiseSpeed", &wind.m_fRollingNoiseSpeed},
                             {"BranchRipple", &wind.m_fRollingBranchRipple},
                             {"BranchFieldMin", &wind.m_fRollingBranchFieldMin},
                             {"BranchLightingAdjust", &wind.m_fRollingBranchLightingAdjust},
                             {"BranchVerticalOffset", &wind.m_fRollingBranchVerticalOffset},
                             {"LeafRippleMin", &wind.m_fRollingLeafRippleMin},
                             {"LeafTumbleMin", &wind.m_fRollingLeafTumbleMin}});

    const pugi::xml_node gusting = Child(windElement, WindBlock::kGusting);
    if (gusting)
        ReadFloats(gusting, {{"Frequency", &wind.m_fGustFrequency},
                             {"StrengthMin", &wind.m_fGustStrengthMin},
                             {"StrengthMax", &wind.m_fGustStrengthMax},
                             {"DurationMin", &wind.m_fGustDurationMin},
                             {"DurationMax", &wind.m_fGustDurationMax},
                             {"RiseScalar", &wind.m_fGustRiseScalar},
                             {"FallScalar", &wind.m_fGustFallScalar}});

    const pugi::xml_node modeler = Child(windElement, WindBlock::kModeler);
    if (modeler)
        ReadFloats(modeler, {{"Strength", &wind.m_fModelerStrength},
                             {"DirX", &wind.m_afModelerDirection[0]},
                             {"DirY", &wind.m_afModelerDirection[1]},
                             {"DirZ", &wind.m_afModelerDirection[2]}});
}

// ModelFileReader: the model's Wind element into the record's wind. Scalars
// are attributes of a group element, curves the number lists of its child
// elements; what the file leaves out keeps its current (default) value,
// except the effect options, which are off unless given.
#include "model/ModelFileReader.h"

#include "Formats/WindBlock.h"
#include "ZelMasterXMLInterface.h"
#include "tree/FloatText.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace
{
using Scalar = std::pair<const char*, float*>;
using Curve = std::pair<const char*, float*>;

// The cursor stands on a group element.
void ReadScalars(const ZelMasterXMLInterface& xml, std::initializer_list<Scalar> scalars)
{
    for (const Scalar& scalar : scalars)
        *scalar.second = xml.ReadAttributeFloat(scalar.first, *scalar.second);
}

void ReadCurves(const ZelMasterXMLInterface& xml, std::initializer_list<Curve> curves)
{
    for (const Curve& curve : curves)
        ParseFloatList(xml.ReadStringView(curve.first, std::string_view()), curve.second, sizeof(float),
                       kCompilerWindCurvePoints);
}

void ReadBranchLevel(const ZelMasterXMLInterface& xml, SCompilerWindBranchLevel& level)
{
    ReadScalars(xml, {{"Turbulence", &level.m_fTurbulence},
                      {"Twitch", &level.m_fTwitch},
                      {"TwitchFrequencyScale", &level.m_fTwitchFrequencyScale}});
    ReadCurves(xml, {{"Distance", level.m_afDistance},
                     {"DirectionAdherence", level.m_afDirectionAdherence},
                     {"Whip", level.m_afWhip}});
}

void ReadLeafGroup(const ZelMasterXMLInterface& xml, SCompilerWindLeafGroup& group)
{
    ReadScalars(xml, {{"TwitchSharpness", &group.m_fTwitchSharpness},
                      {"RollMaxScale", &group.m_fRollMaxScale},
                      {"RollMinScale", &group.m_fRollMinScale},
                      {"RollSpeed", &group.m_fRollSpeed},
                      {"RollSeparation", &group.m_fRollSeparation},
                      {"LeewardScalar", &group.m_fLeewardScalar}});
    ReadCurves(xml, {{"RippleDistance", group.m_afRippleDistance},
                     {"TumbleFlip", group.m_afTumbleFlip},
                     {"TumbleTwist", group.m_afTumbleTwist},
                     {"TumbleDirectionAdherence", group.m_afTumbleDirectionAdherence},
                     {"TwitchThrow", group.m_afTwitchThrow}});
}

// Two numbered children of a group element ("Level0", "Level1" or "Group0",
// "Group1"), each read by the reader when present.
template <typename T, typename Reader>
void ReadNumbered(ZelMasterXMLInterface& xml, const char* pPrefix, T (&records)[2], Reader reader)
{
    for (int i = 0; i < 2; ++i)
    {
        const std::string strName = pPrefix + std::to_string(i);
        if (xml.ToChild(strName.c_str()))
        {
            reader(xml, records[i]);
            xml.ToParent();
        }
    }
}
} // namespace

void ModelFileReader::ReadWind(ZelMasterXMLInterface& xml)
{
    if (!xml.ToChild(WindBlock::kWind))
        return;
    SCompilerWind& wind = m_record.m_sWind;

    if (xml.ToChild(WindBlock::kEffectOptions))
    {
        for (int i = 0; i < SCompilerWind::kEffectOptionCount; ++i)
            wind.m_abEffectOptions[i] = xml.ReadAttributeBool(SCompilerWind::EffectOptionName(i), false);
        xml.ToParent();
    }
    if (xml.ToChild(WindBlock::kSettings))
    {
        ReadScalars(xml, {{"StrengthResponse", &wind.m_fStrengthResponse},
                          {"DirectionResponse", &wind.m_fDirectionResponse},
                          {"AnchorOffset", &wind.m_fAnchorOffset},
                          {"AnchorDistanceScale", &wind.m_fAnchorDistanceScale}});
        xml.ToParent();
    }
    if (xml.ToChild(WindBlock::kOscillation))
    {
        for (int nCurve = 0; nCurve < WindBlock::OSCILLATION_COUNT; ++nCurve)
            ParseFloatList(xml.ReadStringView(WindBlock::OscillationName(nCurve), std::string_view()),
                           wind.m_aafOscillation[nCurve], sizeof(float), kCompilerWindCurvePoints);
        xml.ToParent();
    }
    if (xml.ToChild(WindBlock::kGlobal))
    {
        ReadScalars(xml, {{"Height", &wind.m_fGlobalHeight}, {"HeightExponent", &wind.m_fGlobalHeightExponent}});
        ReadCurves(xml, {{"Distance", wind.m_afGlobalDistance},
                         {"DirectionAdherence", wind.m_afGlobalDirectionAdherence}});
        xml.ToParent();
    }
    if (xml.ToChild(WindBlock::kBranch))
    {
        ReadNumbered(xml, WindBlock::kBranchLevelPrefix, wind.m_asBranchLevels, ReadBranchLevel);
        ReadScalars(xml, {{"RollingMaxScale", &wind.m_fRollingMaxScale},
                          {"RollingMinScale", &wind.m_fRollingMinScale},
                          {"RollingSpeed", &wind.m_fRollingSpeed},
                          {"RollingRipple", &wind.m_fRollingRipple},
                          {"MaxLevel1Length", &wind.m_fMaxLevel1Length},
                          {"WindAnchorX", &wind.m_vWindAnchor.x},
                          {"WindAnchorY", &wind.m_vWindAnchor.y},
                          {"WindAnchorZ", &wind.m_vWindAnchor.z}});
        xml.ToParent();
    }
    if (xml.ToChild(WindBlock::kLeaf))
    {
        ReadNumbered(xml, WindBlock::kLeafGroupPrefix, wind.m_asLeafGroups, ReadLeafGroup);
        xml.ToParent();
    }
    if (xml.ToChild(WindBlock::kFrond))
    {
        ReadScalars(xml, {{"RippleTile", &wind.m_fFrondRippleTile},
                          {"RippleLightingScalar", &wind.m_fFrondRippleLightingScalar}});
        ReadCurves(xml, {{"RippleDistance", wind.m_afFrondRippleDistance}});
        xml.ToParent();
    }
    if (xml.ToChild(WindBlock::kRolling))
    {
        ReadScalars(xml, {{"NoiseSize", &wind.m_fNoiseSize},
                          {"NoiseTwist", &wind.m_fNoiseTwist},
                          {"NoiseTurbulence", &wind.m_fNoiseTurbulence},
                          {"NoisePeriod", &wind.m_fNoisePeriod},
                          {"NoiseSpeed", &wind.m_fNoiseSpeed},
                          {"BranchFieldMin", &wind.m_fBranchFieldMin},
                          {"BranchLightingAdjust", &wind.m_fBranchLightingAdjust},
                          {"BranchVerticalOffset", &wind.m_fBranchVerticalOffset},
                          {"BranchRipple", &wind.m_fBranchRipple},
                          {"LeafRippleMin", &wind.m_fLeafRippleMin},
                          {"LeafTumbleMin", &wind.m_fLeafTumbleMin}});
        xml.ToParent();
    }
    if (xml.ToChild(WindBlock::kGusting))
    {
        ReadScalars(xml, {{"Frequency", &wind.m_fGustFrequency},
                          {"StrengthMin", &wind.m_fGustStrengthMin},
                          {"StrengthMax", &wind.m_fGustStrengthMax},
                          {"DurationMin", &wind.m_fGustDurationMin},
                          {"DurationMax", &wind.m_fGustDurationMax},
                          {"RiseScalar", &wind.m_fGustRiseScalar},
                          {"FallScalar", &wind.m_fGustFallScalar}});
        xml.ToParent();
    }
    if (xml.ToChild(WindBlock::kModeler))
    {
        ReadScalars(xml, {{"Strength", &wind.m_fStrength},
                          {"DirX", &wind.m_vDirection.x},
                          {"DirY", &wind.m_vDirection.y},
                          {"DirZ", &wind.m_vDirection.z}});
        xml.ToParent();
    }
    xml.ToParent();
}

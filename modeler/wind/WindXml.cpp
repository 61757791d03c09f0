#include "wind/WindXml.h"

#include "Formats/WindBlock.h"
#include "GcvtText.h"
#include "ZelMasterXMLInterface.h"
#include "wind/WindSimulationState.h"

#include <initializer_list>
#include <string>
#include <utility>

static_assert(static_cast<int>(kOscillationCount) == static_cast<int>(WindBlock::OSCILLATION_COUNT) &&
                  static_cast<int>(kOscillationLeafRipple1) == static_cast<int>(WindBlock::OSCILLATION_LEAF_RIPPLE1) &&
                  static_cast<int>(kOscillationFrondRipple) == static_cast<int>(WindBlock::OSCILLATION_FROND_RIPPLE),
              "the wind parameters keep the wind block's curve order");

namespace
{
const int kCurveDigits = 6;

void Curve(ZelMasterXMLInterface& xml, const char* pName, const WindCurve& curve)
{
    WriteWindCurveXml(pName, curve.m_afSamples, xml);
}

void Attributes(ZelMasterXMLInterface& xml, std::initializer_list<std::pair<const char*, float>> values)
{
    for (const auto& value : values)
        xml.WriteAttributeFloat(value.first, value.second);
}

// "Level0", "Group1": the prefix and the index.
std::string Numbered(const char* pPrefix, int nIndex)
{
    return pPrefix + std::to_string(nIndex);
}
} // namespace

void WriteWindCurveXml(const char* pName, const float afValues[10], ZelMasterXMLInterface& xml)
{
    std::string strText;
    strText.reserve(WindCurve::kSampleCount * 14);
    for (int i = 0; i < WindCurve::kSampleCount; ++i)
    {
        AppendGcvtText(strText, afValues[i], kCurveDigits);
        strText += ' ';
    }
    xml.WriteString(pName, strText);
    // Curve names are unique within their parent: the first of the name is
    // the one just written.
    if (xml.ToChild(pName))
    {
        xml.WriteAttributeInt("Count", WindCurve::kSampleCount);
        xml.ToParent();
    }
}

void WriteWindLevelXml(const WindBranchLevel& level, int nIndex, ZelMasterXMLInterface& xml)
{
    if (!xml.AddChild(Numbered(WindBlock::kBranchLevelPrefix, nIndex).c_str()))
        return;
    Curve(xml, "Distance", level.m_sDistance);
    Curve(xml, "DirectionAdherence", level.m_sDirectionAdherence);
    Curve(xml, "Whip", level.m_sWhip);
    Attributes(xml, {{"Turbulence", level.m_fTurbulence},
                     {"Twitch", level.m_fTwitch},
                     {"TwitchFrequencyScale", level.m_fTwitchFrequencyScale}});
    xml.ToParent();
}

void WriteWindLeafGroupXml(const WindLeafGroup& group, int nIndex, ZelMasterXMLInterface& xml)
{
    if (!xml.AddChild(Numbered(WindBlock::kLeafGroupPrefix, nIndex).c_str()))
        return;
    Curve(xml, "RippleDistance", group.m_sRippleDistance);
    Curve(xml, "TumbleFlip", group.m_sTumbleFlip);
    Curve(xml, "TumbleTwist", group.m_sTumbleTwist);
    Curve(xml, "TumbleDirectionAdherence", group.m_sTumbleDirectionAdherence);
    Curve(xml, "TwitchThrow", group.m_sTwitchThrow);
    Attributes(xml, {{"TwitchSharpness", group.m_fTwitchSharpness}, {"LeewardScalar", group.m_fLeewardScalar}});
    xml.ToParent();
}

void WriteWindXml(const WindSimulationState& state, ZelMasterXMLInterface& xml)
{
    const WindParameters& p = state.m_sParameters;
    if (!xml.AddChild(WindBlock::kWind))
        return;

    if (xml.AddChild(WindBlock::kEffectOptions))
    {
        for (int i = 0; i < kWindOptionCount; ++i)
            xml.WriteAttributeBool(GetWindOptionXmlName(i), state.m_abOptions[i] != 0);
        xml.ToParent();
    }
    if (xml.AddChild(WindBlock::kSettings))
    {
        Attributes(xml, {{"StrengthResponse", p.m_fStrengthResponse},
                         {"DirectionResponse", p.m_fDirectionResponse},
                         {"AnchorOffset", p.m_fAnchorOffset},
                         {"AnchorDistanceScale", p.m_fAnchorDistanceScale}});
        xml.ToParent();
    }
    if (xml.AddChild(WindBlock::kOscillation))
    {
        // The frond curve comes fourth in the file, though it is the record's last.
        for (const WindBlock::EOscillation eCurve : WindBlock::kOscillationFileOrder)
            Curve(xml, WindBlock::OscillationName(eCurve), p.m_asOscillation[eCurve]);
        xml.ToParent();
    }
    if (xml.AddChild(WindBlock::kGlobal))
    {
        Attributes(xml, {{"Height", p.m_fHeight}, {"HeightExponent", p.m_fHeightExponent}});
        Curve(xml, "Distance", p.m_sGlobalDistance);
        Curve(xml, "DirectionAdherence", p.m_sGlobalDirectionAdherence);
        xml.ToParent();
    }
    if (xml.AddChild(WindBlock::kBranch))
    {
        Attributes(xml, {{"MaxLevel1Length", state.m_fMaxLevel1Length},
                         {"WindAnchorX", state.m_vWindAnchor.x},
                         {"WindAnchorY", state.m_vWindAnchor.y},
                         {"WindAnchorZ", state.m_vWindAnchor.z}});
        WriteWindLevelXml(p.m_asBranch[0], 0, xml);
        WriteWindLevelXml(p.m_asBranch[1], 1, xml);
        xml.ToParent();
    }
    if (xml.AddChild(WindBlock::kLeaf))
    {
        WriteWindLeafGroupXml(p.m_asLeaf[0], 0, xml);
        WriteWindLeafGroupXml(p.m_asLeaf[1], 1, xml);
        xml.ToParent();
    }
    if (xml.AddChild(WindBlock::kFrond))
    {
        Curve(xml, "RippleDistance", p.m_sFrondRippleDistance);
        Attributes(xml, {{"RippleTile", p.m_fFrondRippleTile}, {"RippleLightingScalar", p.m_fFrondRippleLightingScalar}});
        xml.ToParent();
    }
    if (xml.AddChild(WindBlock::kGusting))
    {
        Attributes(xml, {{"Frequency", p.m_fGustFrequency},
                         {"StrengthMin", p.m_fGustStrengthMin},
                         {"StrengthMax", p.m_fGustStrengthMax},
                         {"DurationMin", p.m_fGustDurationMin},
                         {"DurationMax", p.m_fGustDurationMax},
                         {"RiseScalar", p.m_fGustRiseScalar},
                         {"FallScalar", p.m_fGustFallScalar}});
        xml.ToParent();
    }
    if (xml.AddChild(WindBlock::kRolling))
    {
        Attributes(xml, {{"NoiseSize", p.m_fNoiseSize},
                         {"NoiseTwist", p.m_fNoiseTwist},
                         {"NoiseTurbulence", p.m_fNoiseTurbulence},
                         {"NoisePeriod", p.m_fNoisePeriod},
                         {"NoiseSpeed", p.m_fNoiseSpeed},
                         {"BranchFieldMin", p.m_fBranchFieldMin},
                         {"BranchLightingAdjust", p.m_fBranchLightingAdjust},
                         {"BranchVerticalOffset", p.m_fBranchVerticalOffset},
                         {"BranchRipple", p.m_fBranchRipple},
                         {"LeafRippleMin", p.m_fLeafRippleMin},
                         {"LeafTumbleMin", p.m_fLeafTumbleMin}});
        xml.ToParent();
    }
    if (xml.AddChild(WindBlock::kModeler))
    {
        // The targets, not the eased current values.
        Attributes(xml, {{"Strength", state.m_fTargetStrength},
                         {"DirX", state.m_vTargetDirection.x},
                         {"DirY", state.m_vTargetDirection.y},
                         {"DirZ", state.m_vTargetDirection.z}});
        xml.ToParent();
    }
    xml.ToParent();
}

#include "raw/RawTreeWind.h"

#include "Formats/WindBlock.h"
#include "ZelMasterXMLInterface.h"
#include "raw/RawNumberText.h"
#include "tree/SCompilerWind.h"

#include <string>

namespace
{
// A value per length: divided by S, kept when S is 0.
float PerLength(float fValue, float fSizeScale)
{
    return fSizeScale != 0.0f ? fValue / fSizeScale : fValue;
}

// Appends the element and leaves the cursor on it; false when it could not.
bool Open(ZelMasterXMLInterface& xml, const char* pName)
{
    return xml.AddChild(pName);
}
} // namespace

void WriteWindCurve(ZelMasterXMLInterface& xml, const char* pName, const float (&afSamples)[kCompilerWindCurvePoints],
                    float fScale)
{
    std::string strText;
    for (float fSample : afSamples)
        FloatToSpacedText(strText, fSample * fScale);
    // Curve names are unique within their element.
    if (xml.WriteString(pName, strText) && xml.ToChild(pName))
    {
        xml.WriteAttributeInt("Count", kCompilerWindCurvePoints);
        xml.ToParent();
    }
}

void WriteWindBranchLevel(ZelMasterXMLInterface& xml, const SCompilerWindBranchLevel& level, int nLevel,
                          float fSizeScale)
{
    const std::string strName = WindBlock::kBranchLevelPrefix + std::to_string(nLevel);
    if (!Open(xml, strName.c_str()))
        return;
    WriteWindCurve(xml, "Distance", level.m_afDistance, fSizeScale);
    WriteWindCurve(xml, "DirectionAdherence", level.m_afDirectionAdherence, 1.0f);
    WriteWindCurve(xml, "Whip", level.m_afWhip, 1.0f);
    xml.WriteAttributeFloat("Turbulence", level.m_fTurbulence);
    xml.WriteAttributeFloat("Twitch", level.m_fTwitch);
    xml.WriteAttributeFloat("TwitchFrequencyScale", level.m_fTwitchFrequencyScale);
    xml.ToParent();
}

void WriteWindLeafGroup(ZelMasterXMLInterface& xml, const SCompilerWindLeafGroup& group, int nGroup,
                        float fSizeScale)
{
    const std::string strName = WindBlock::kLeafGroupPrefix + std::to_string(nGroup);
    if (!Open(xml, strName.c_str()))
        return;
    WriteWindCurve(xml, "RippleDistance", group.m_afRippleDistance, fSizeScale);
    WriteWindCurve(xml, "TumbleFlip", group.m_afTumbleFlip, 1.0f);
    WriteWindCurve(xml, "TumbleTwist", group.m_afTumbleTwist, 1.0f);
    WriteWindCurve(xml, "TumbleDirectionAdherence", group.m_afTumbleDirectionAdherence, 1.0f);
    WriteWindCurve(xml, "TwitchThrow", group.m_afTwitchThrow, fSizeScale);
    xml.WriteAttributeFloat("TwitchSharpness", group.m_fTwitchSharpness);
    xml.WriteAttributeFloat("RollMaxScale", group.m_fRollMaxScale);
    xml.WriteAttributeFloat("RollMinScale", group.m_fRollMinScale);
    xml.WriteAttributeFloat("RollSpeed", group.m_fRollSpeed);
    xml.WriteAttributeFloat("RollSeparation", PerLength(group.m_fRollSeparation, fSizeScale));
    xml.WriteAttributeFloat("LeewardScalar", group.m_fLeewardScalar);
    xml.ToParent();
}

void WriteRawWind(ZelMasterXMLInterface& xml, const SCompilerWind& wind, float fSizeScale)
{
    if (!Open(xml, WindBlock::kWind))
        return;

    if (Open(xml, WindBlock::kEffectOptions))
    {
        for (int nOption = 0; nOption < SCompilerWind::kEffectOptionCount; ++nOption)
            xml.WriteAttributeBool(SCompilerWind::EffectOptionName(nOption), wind.m_abEffectOptions[nOption]);
        xml.ToParent();
    }
    if (Open(xml, WindBlock::kSettings))
    {
        xml.WriteAttributeFloat("StrengthResponse", wind.m_fStrengthResponse);
        xml.WriteAttributeFloat("DirectionResponse", wind.m_fDirectionResponse);
        xml.WriteAttributeFloat("AnchorOffset", wind.m_fAnchorOffset);
        xml.WriteAttributeFloat("AnchorDistanceScale", wind.m_fAnchorDistanceScale);
        xml.ToParent();
    }
    if (Open(xml, WindBlock::kOscillation))
    {
        for (const WindBlock::EOscillation eCurve : WindBlock::kOscillationFileOrder)
            WriteWindCurve(xml, WindBlock::OscillationName(eCurve), wind.m_aafOscillation[eCurve], 1.0f);
        xml.ToParent();
    }
    if (Open(xml, WindBlock::kGlobal))
    {
        xml.WriteAttributeFloat("Height", wind.m_fGlobalHeight * fSizeScale);
        xml.WriteAttributeFloat("HeightExponent", wind.m_fGlobalHeightExponent);
        WriteWindCurve(xml, "Distance", wind.m_afGlobalDistance, fSizeScale);
        WriteWindCurve(xml, "DirectionAdherence", wind.m_afGlobalDirectionAdherence, 1.0f);
        xml.ToParent();
    }
    if (Open(xml, WindBlock::kBranch))
    {
        xml.WriteAttributeFloat("RollingMaxScale", wind.m_fRollingMaxScale);
        xml.WriteAttributeFloat("RollingMinScale", wind.m_fRollingMinScale);
        xml.WriteAttributeFloat("RollingSpeed", wind.m_fRollingSpeed);
        xml.WriteAttributeFloat("RollingRipple", PerLength(wind.m_fRollingRipple, fSizeScale));
        xml.WriteAttributeFloat("MaxLevel1Length", wind.m_fMaxLevel1Length * fSizeScale);
        xml.WriteAttributeFloat("WindAnchorX", wind.m_vWindAnchor.x * fSizeScale);
        xml.WriteAttributeFloat("WindAnchorY", wind.m_vWindAnchor.y * fSizeScale);
        xml.WriteAttributeFloat("WindAnchorZ", wind.m_vWindAnchor.z * fSizeScale);
        for (int nLevel = 0; nLevel < SCompilerWind::kBranchLevelCount; ++nLevel)
            WriteWindBranchLevel(xml, wind.m_asBranchLevels[nLevel], nLevel, fSizeScale);
        xml.ToParent();
    }
    if (Open(xml, WindBlock::kLeaf))
    {
        for (int nGroup = 0; nGroup < SCompilerWind::kLeafGroupCount; ++nGroup)
            WriteWindLeafGroup(xml, wind.m_asLeafGroups[nGroup], nGroup, fSizeScale);
        xml.ToParent();
    }
    if (Open(xml, WindBlock::kFrond))
    {
        WriteWindCurve(xml, "RippleDistance", wind.m_afFrondRippleDistance, fSizeScale);
        xml.WriteAttributeFloat("RippleTile", wind.m_fFrondRippleTile);
        xml.WriteAttributeFloat("RippleLightingScalar", wind.m_fFrondRippleLightingScalar);
        xml.ToParent();
    }
    if (Open(xml, WindBlock::kRolling))
    {
        xml.WriteAttributeFloat("NoiseSize", wind.m_fNoiseSize);
        xml.WriteAttributeFloat("NoiseTwist", wind.m_fNoiseTwist);
        xml.WriteAttributeFloat("NoiseTurbulence", wind.m_fNoiseTurbulence);
        xml.WriteAttributeFloat("NoisePeriod", wind.m_fNoisePeriod);
        xml.WriteAttributeFloat("NoiseSpeed", wind.m_fNoiseSpeed);
        xml.WriteAttributeFloat("BranchFieldMin", wind.m_fBranchFieldMin);
        xml.WriteAttributeFloat("BranchLightingAdjust", wind.m_fBranchLightingAdjust);
        xml.WriteAttributeFloat("BranchVerticalOffset", wind.m_fBranchVerticalOffset);
        xml.WriteAttributeFloat("BranchRipple", wind.m_fBranchRipple);
        xml.WriteAttributeFloat("LeafRippleMin", wind.m_fLeafRippleMin);
        xml.WriteAttributeFloat("LeafTumbleMin", wind.m_fLeafTumbleMin);
        xml.ToParent();
    }
    if (Open(xml, WindBlock::kGusting))
    {
        xml.WriteAttributeFloat("Frequency", wind.m_fGustFrequency);
        xml.WriteAttributeFloat("StrengthMin", wind.m_fGustStrengthMin);
        xml.WriteAttributeFloat("StrengthMax", wind.m_fGustStrengthMax);
        xml.WriteAttributeFloat("DurationMin", wind.m_fGustDurationMin);
        xml.WriteAttributeFloat("DurationMax", wind.m_fGustDurationMax);
        xml.WriteAttributeFloat("RiseScalar", wind.m_fGustRiseScalar);
        xml.WriteAttributeFloat("FallScalar", wind.m_fGustFallScalar);
        xml.ToParent();
    }
    if (Open(xml, WindBlock::kModeler))
    {
        xml.WriteAttributeFloat("Strength", wind.m_fStrength);
        xml.WriteAttributeFloat("DirX", wind.m_vDirection.x);
        xml.WriteAttributeFloat("DirY", wind.m_vDirection.y);
        xml.WriteAttributeFloat("DirZ", wind.m_vDirection.z);
        xml.ToParent();
    }
    xml.ToParent();
}

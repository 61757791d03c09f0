#include "wind/WindXml.h"

#include "Formats/WindBlockIo.h"
#include "GcvtText.h"
#include "ZelMasterXMLInterface.h"
#include "wind/WindSimulationState.h"

#include <algorithm>
#include <string>

static_assert(static_cast<int>(kOscillationCount) == static_cast<int>(WindBlock::OSCILLATION_COUNT) &&
                  static_cast<int>(kOscillationLeafRipple1) == static_cast<int>(WindBlock::OSCILLATION_LEAF_RIPPLE1) &&
                  static_cast<int>(kOscillationFrondRipple) == static_cast<int>(WindBlock::OSCILLATION_FROND_RIPPLE),
              "the wind parameters keep the wind block's curve order");

namespace
{
const int kCurveDigits = 6;

void CopyCurve(float (&afTarget)[WindBlock::kCurvePoints], const WindCurve& curve)
{
    static_assert(WindCurve::kSampleCount == WindBlock::kCurvePoints, "the wind block's curves");
    std::copy(curve.m_afSamples, curve.m_afSamples + WindCurve::kSampleCount, afTarget);
}

void CopyBranchLevel(WindBlock::SBranchLevel& target, const WindBranchLevel& level)
{
    CopyCurve(target.m_afDistance, level.m_sDistance);
    CopyCurve(target.m_afDirectionAdherence, level.m_sDirectionAdherence);
    CopyCurve(target.m_afWhip, level.m_sWhip);
    target.m_fTurbulence = level.m_fTurbulence;
    target.m_fTwitch = level.m_fTwitch;
    target.m_fTwitchFrequencyScale = level.m_fTwitchFrequencyScale;
}

// The Modeler has no rolling values per leaf group; they stay 0 and the
// model file leaves them out.
void CopyLeafGroup(WindBlock::SLeafGroup& target, const WindLeafGroup& group)
{
    CopyCurve(target.m_afRippleDistance, group.m_sRippleDistance);
    CopyCurve(target.m_afTumbleFlip, group.m_sTumbleFlip);
    CopyCurve(target.m_afTumbleTwist, group.m_sTumbleTwist);
    CopyCurve(target.m_afTumbleDirectionAdherence, group.m_sTumbleDirectionAdherence);
    CopyCurve(target.m_afTwitchThrow, group.m_sTwitchThrow);
    target.m_fTwitchSharpness = group.m_fTwitchSharpness;
    target.m_fLeewardScalar = group.m_fLeewardScalar;
}

// The state's values as the wind block's record: the parameters, the
// options, the anchor, and the targets, not the eased current values.
WindBlock::SRecord RecordOf(const WindSimulationState& state)
{
    const WindParameters& p = state.m_sParameters;
    WindBlock::SRecord r;
    for (int i = 0; i < kWindOptionCount; ++i)
        r.m_abOptions[GetWindOptionBlockIndex(i)] = state.m_abOptions[i] != 0;

    r.m_fStrengthResponse = p.m_fStrengthResponse;
    r.m_fDirectionResponse = p.m_fDirectionResponse;
    r.m_fAnchorOffset = p.m_fAnchorOffset;
    r.m_fAnchorDistanceScale = p.m_fAnchorDistanceScale;
    for (int i = 0; i < kOscillationCount; ++i)
        CopyCurve(r.m_aafOscillation[i], p.m_asOscillation[i]);

    r.m_fGlobalHeight = p.m_fHeight;
    r.m_fGlobalHeightExponent = p.m_fHeightExponent;
    CopyCurve(r.m_afGlobalDistance, p.m_sGlobalDistance);
    CopyCurve(r.m_afGlobalDirectionAdherence, p.m_sGlobalDirectionAdherence);

    for (int i = 0; i < WindBlock::kBranchLevelCount; ++i)
        CopyBranchLevel(r.m_asBranchLevels[i], p.m_asBranch[i]);
    r.m_fBranchMaxLevel1Length = state.m_fMaxLevel1Length;
    r.m_afBranchWindAnchor[0] = state.m_vWindAnchor.x;
    r.m_afBranchWindAnchor[1] = state.m_vWindAnchor.y;
    r.m_afBranchWindAnchor[2] = state.m_vWindAnchor.z;
    for (int i = 0; i < WindBlock::kLeafGroupCount; ++i)
        CopyLeafGroup(r.m_asLeafGroups[i], p.m_asLeaf[i]);

    CopyCurve(r.m_afFrondRippleDistance, p.m_sFrondRippleDistance);
    r.m_fFrondRippleTile = p.m_fFrondRippleTile;
    r.m_fFrondRippleLightingScalar = p.m_fFrondRippleLightingScalar;

    r.m_fRollingNoiseSize = p.m_fNoiseSize;
    r.m_fRollingNoiseTwist = p.m_fNoiseTwist;
    r.m_fRollingNoiseTurbulence = p.m_fNoiseTurbulence;
    r.m_fRollingNoisePeriod = p.m_fNoisePeriod;
    r.m_fRollingNoiseSpeed = p.m_fNoiseSpeed;
    r.m_fRollingBranchRipple = p.m_fBranchRipple;
    r.m_fRollingBranchFieldMin = p.m_fBranchFieldMin;
    r.m_fRollingBranchLightingAdjust = p.m_fBranchLightingAdjust;
    r.m_fRollingBranchVerticalOffset = p.m_fBranchVerticalOffset;
    r.m_fRollingLeafRippleMin = p.m_fLeafRippleMin;
    r.m_fRollingLeafTumbleMin = p.m_fLeafTumbleMin;

    r.m_fGustFrequency = p.m_fGustFrequency;
    r.m_fGustStrengthMin = p.m_fGustStrengthMin;
    r.m_fGustStrengthMax = p.m_fGustStrengthMax;
    r.m_fGustDurationMin = p.m_fGustDurationMin;
    r.m_fGustDurationMax = p.m_fGustDurationMax;
    r.m_fGustRiseScalar = p.m_fGustRiseScalar;
    r.m_fGustFallScalar = p.m_fGustFallScalar;

    r.m_fModelerStrength = state.m_fTargetStrength;
    r.m_afModelerDirection[0] = state.m_vTargetDirection.x;
    r.m_afModelerDirection[1] = state.m_vTargetDirection.y;
    r.m_afModelerDirection[2] = state.m_vTargetDirection.z;
    return r;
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

void WriteWindXml(const WindSimulationState& state, ZelMasterXMLInterface& xml)
{
    WindBlock::WriteWindBlock(RecordOf(state), WindBlock::EFile::MODEL_FILE, 1.0f, xml,
                              [](ZelMasterXMLInterface& cursor, const char* pName, const float* afSamples)
                              { WriteWindCurveXml(pName, afSamples, cursor); });
}

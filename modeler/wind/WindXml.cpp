#include "wind/WindXml.h"

#include "Formats/WindBlockIo.h"
#include "Formats/WindRecordRuns.h"
#include "GcvtText.h"
#include "ZelMasterXMLInterface.h"
#include "wind/WindSimulationState.h"

#include <cstddef>
#include <string>

static_assert(static_cast<int>(kOscillationCount) == static_cast<int>(WindBlock::OSCILLATION_COUNT) &&
                  static_cast<int>(kOscillationLeafRipple1) == static_cast<int>(WindBlock::OSCILLATION_LEAF_RIPPLE1) &&
                  static_cast<int>(kOscillationFrondRipple) == static_cast<int>(WindBlock::OSCILLATION_FROND_RIPPLE),
              "the wind parameters keep the wind block's curve order");

namespace
{
const int kCurveDigits = 6;

using WindBlock::SFloatRun;
using WindBlock::SRecord;

constexpr std::size_t kFloat = sizeof(float);

// Where the parameters sit in the record. The leaf groups have no rolling
// values here (they stay 0 and the model file leaves them out), and the
// branch ripple follows the field minimum, lighting adjustment and vertical
// offset here but comes before them in the record.
constexpr SFloatRun kParameterRuns[] = {
    // Settings, oscillation, whole tree and both branch levels.
    {offsetof(SRecord, m_fStrengthResponse), offsetof(WindParameters, m_fStrengthResponse),
     (offsetof(WindParameters, m_asLeaf) - offsetof(WindParameters, m_fStrengthResponse)) / kFloat},
    // Each leaf group's curves and twitch sharpness, then its leeward scalar.
    {offsetof(SRecord, m_asLeafGroups[0]), offsetof(WindParameters, m_asLeaf[0]),
     offsetof(WindLeafGroup, m_fLeewardScalar) / kFloat},
    {offsetof(SRecord, m_asLeafGroups[0].m_fLeewardScalar), offsetof(WindParameters, m_asLeaf[0].m_fLeewardScalar), 1},
    {offsetof(SRecord, m_asLeafGroups[1]), offsetof(WindParameters, m_asLeaf[1]),
     offsetof(WindLeafGroup, m_fLeewardScalar) / kFloat},
    {offsetof(SRecord, m_asLeafGroups[1].m_fLeewardScalar), offsetof(WindParameters, m_asLeaf[1].m_fLeewardScalar), 1},
    // Fronds and the rolling noise.
    {offsetof(SRecord, m_afFrondRippleDistance), offsetof(WindParameters, m_sFrondRippleDistance),
     (offsetof(WindParameters, m_fBranchFieldMin) - offsetof(WindParameters, m_sFrondRippleDistance)) / kFloat},
    {offsetof(SRecord, m_fRollingBranchFieldMin), offsetof(WindParameters, m_fBranchFieldMin),
     (offsetof(WindParameters, m_fBranchRipple) - offsetof(WindParameters, m_fBranchFieldMin)) / kFloat},
    {offsetof(SRecord, m_fRollingBranchRipple), offsetof(WindParameters, m_fBranchRipple), 1},
    // The leaf minimums and the gusts.
    {offsetof(SRecord, m_fRollingLeafRippleMin), offsetof(WindParameters, m_fLeafRippleMin),
     (sizeof(WindParameters) - offsetof(WindParameters, m_fLeafRippleMin)) / kFloat},
};
static_assert(WindBlock::RunsFit(kParameterRuns, sizeof(WindParameters)), "the runs lie inside both records");
} // namespace

// The parameters, the options, the anchor, and the targets, not the eased
// current values.
WindBlock::SRecord WindRecordOf(const WindSimulationState& state)
{
    WindBlock::SRecord r;
    WindBlock::CopyRunsIntoRecord(state.m_sParameters, kParameterRuns, r);
    for (int i = 0; i < kWindOptionCount; ++i)
        r.m_abOptions[GetWindOptionBlockIndex(i)] = state.m_abOptions[i] != 0;
    r.m_fBranchMaxLevel1Length = state.m_fMaxLevel1Length;
    r.m_afBranchWindAnchor[0] = state.m_vWindAnchor.x;
    r.m_afBranchWindAnchor[1] = state.m_vWindAnchor.y;
    r.m_afBranchWindAnchor[2] = state.m_vWindAnchor.z;
    r.m_fModelerStrength = state.m_fTargetStrength;
    r.m_afModelerDirection[0] = state.m_vTargetDirection.x;
    r.m_afModelerDirection[1] = state.m_vTargetDirection.y;
    r.m_afModelerDirection[2] = state.m_vTargetDirection.z;
    return r;
}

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
    WindBlock::WriteWindBlock(WindRecordOf(state), WindBlock::EFile::MODEL_FILE, 1.0f, xml,
                              [](ZelMasterXMLInterface& cursor, const char* pName, const float* afSamples)
                              { WriteWindCurveXml(pName, afSamples, cursor); });
}

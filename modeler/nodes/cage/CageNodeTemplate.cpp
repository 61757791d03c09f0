// The cage's property template: two records, their display order and the
// one seed name.

#include "nodes/cage/CageNode.h"

#include "HostServices.h"
#include "ZelPropertyType.h"
#include "ZelVariant.h"
#include "node/NodePropertyTemplate.h"
#include "node/PropertyTemplateCheck.h"
#include "node/TemplateFlagBytes.h"

namespace
{
NodePropertyTemplate BuildCageTemplate(HostConsole& console)
{
    NodePropertyTemplate templ;
    templ.m_vSeedNames = {"Random Seeds:Cage"};
    templ.m_vRecords.resize(CCageNode::kTemplateSize);

    PropertyTemplateRecord& level = templ.m_vRecords[CCageNode::kSubdivisionLevel];
    level.m_strName = "Subdivision:Level";
    level.m_eType = ZEL_TYPE_INTEGER;
    // Held as a Real until the generator sets a value.
    level.m_vDefault = ZelVariant::FromFloat(1.0f);
    level.m_fMin = 0.0f;
    level.m_fMax = 12.0f;
    level.m_nSeedIndex = CCageNode::kSeedCage;
    ApplyFlagBytes(level, FlagBytes(0xE0, 0x00, 0x00, 0x01));

    PropertyTemplateRecord& relax = templ.m_vRecords[CCageNode::kSubdivisionRelax];
    relax.m_strName = "Subdivision:Relax";
    relax.m_eType = ZEL_TYPE_REAL;
    relax.m_vDefault = ZelVariant::FromFloat(0.25f);
    relax.m_fMin = 0.0f;
    relax.m_fMax = 1.0f;
    relax.m_nSeedIndex = CCageNode::kSeedCage;
    ApplyFlagBytes(relax, FlagBytes(0xE1, 0x00, 0x00, 0x01));

    templ.m_vOrder = {CCageNode::kSubdivisionLevel, CCageNode::kSubdivisionRelax};
    RequireMatchingPropertyOrder(console, "CageNode", "CCageNode", templ.m_vRecords.size(), templ.m_vOrder.size());
    return templ;
}

// Built once per process, on first use (also from a worker thread).
// A template whose build is broken is reported to the console of the first
// caller.
const NodePropertyTemplate& GetCageTemplate(HostConsole& console)
{
    static const NodePropertyTemplate templ = BuildCageTemplate(console);
    return templ;
}
} // namespace

void CCageNode::BuildPropertyTemplate()
{
    GetCageTemplate(GetHostServices());
}

const std::vector<PropertyTemplateRecord>& CCageNode::GetPropertyTemplate() const
{
    return GetCageTemplate(GetHostServices()).m_vRecords;
}

const std::vector<int32_t>& CCageNode::GetPropertyOrder() const
{
    return GetCageTemplate(GetHostServices()).m_vOrder;
}

const std::vector<std::string>& CCageNode::GetSeedNames() const
{
    return GetCageTemplate(GetHostServices()).m_vSeedNames;
}

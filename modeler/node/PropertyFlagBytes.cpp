#include "node/PropertyFlagBytes.h"

#include "node/PropertyTemplateRecord.h"

#include <cstddef>
#include <iterator>

namespace
{
// The flags in declared order: entry i is bit i % 8 of byte i / 8.
constexpr bool PropertyTemplateRecord::* kFlagOrder[] = {
    &PropertyTemplateRecord::m_bProfileCurve,
    &PropertyTemplateRecord::m_bParentCurve,
    &PropertyTemplateRecord::m_bDistributionCurve,
    &PropertyTemplateRecord::m_bLodCurve,
    &PropertyTemplateRecord::m_bRandomVariance,
    &PropertyTemplateRecord::m_bHasValue,
    &PropertyTemplateRecord::m_bAffectsSkeleton,
    &PropertyTemplateRecord::m_bAffectsGeometry,
    &PropertyTemplateRecord::m_bMaterialReference,
    &PropertyTemplateRecord::m_bMaterialGroup,
    &PropertyTemplateRecord::m_bGeometryColumn,
    &PropertyTemplateRecord::m_bCardsGeometry,
    &PropertyTemplateRecord::m_bSimpleLeafGeometry,
    &PropertyTemplateRecord::m_bDisplacementReference,
    &PropertyTemplateRecord::m_bRebuildPanel,
    &PropertyTemplateRecord::m_bRefreshPanel,
    &PropertyTemplateRecord::m_bUpdatesDependents,
    &PropertyTemplateRecord::m_bRandomScale,
    &PropertyTemplateRecord::m_bReplacesChildren,
    &PropertyTemplateRecord::m_bRebuildsDrawBatches,
    &PropertyTemplateRecord::m_bCurveValue,
    &PropertyTemplateRecord::m_bClampParentCurve,
    &PropertyTemplateRecord::m_bClampProfileCurve,
    &PropertyTemplateRecord::m_bVarianceToNode,
    &PropertyTemplateRecord::m_bSaved,
    &PropertyTemplateRecord::m_bRefitsHandDrawn,
    &PropertyTemplateRecord::m_bSpikesGeometry,
    &PropertyTemplateRecord::m_bPlainBooleanEdit,
    &PropertyTemplateRecord::m_bAdvanced,
    &PropertyTemplateRecord::m_bInheritedGeometry,
};
static_assert(std::size(kFlagOrder) == 30, "every flag of the record has its bit");
} // namespace

void ApplyPropertyFlagBytes(PropertyTemplateRecord& record, const PropertyFlagBytes& flags)
{
    for (size_t i = 0; i < std::size(kFlagOrder); ++i)
        record.*kFlagOrder[i] = ((flags.m_auBytes[i / 8] >> (i % 8)) & 1u) != 0;
}

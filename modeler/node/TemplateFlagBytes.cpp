/*
 * Converts between the packed flag word and the separate bool members of a property template
 * record. Both directions walk the same table of member pointers, where an entry's position is its
 * bit number, so they can't disagree about the order. Reordering the table changes the meaning of
 * every packed value already written in a template row.
 */
#include "node/TemplateFlagBytes.h"

#include "node/PropertyTemplateRecord.h"

#include <iterator>

namespace
{
// The flags in bit order.
bool PropertyTemplateRecord::*const kFlags[] = {
    &PropertyTemplateRecord::m_bProfileCurve,       &PropertyTemplateRecord::m_bParentCurve,
    &PropertyTemplateRecord::m_bDistributionCurve,  &PropertyTemplateRecord::m_bLodCurve,
    &PropertyTemplateRecord::m_bRandomVariance,     &PropertyTemplateRecord::m_bHasValue,
    &PropertyTemplateRecord::m_bAffectsSkeleton,    &PropertyTemplateRecord::m_bAffectsGeometry,
    &PropertyTemplateRecord::m_bMaterialReference,  &PropertyTemplateRecord::m_bMaterialGroup,
    &PropertyTemplateRecord::m_bGeometryColumn,     &PropertyTemplateRecord::m_bCardsGeometry,
    &PropertyTemplateRecord::m_bSimpleLeafGeometry, &PropertyTemplateRecord::m_bDisplacementReference,
    &PropertyTemplateRecord::m_bRebuildPanel,       &PropertyTemplateRecord::m_bRefreshPanel,
    &PropertyTemplateRecord::m_bUpdatesDependents,  &PropertyTemplateRecord::m_bRandomScale,
    &PropertyTemplateRecord::m_bReplacesChildren,   &PropertyTemplateRecord::m_bRebuildsDrawBatches,
    &PropertyTemplateRecord::m_bCurveValue,         &PropertyTemplateRecord::m_bClampParentCurve,
    &PropertyTemplateRecord::m_bClampProfileCurve,  &PropertyTemplateRecord::m_bVarianceToNode,
    &PropertyTemplateRecord::m_bSaved,              &PropertyTemplateRecord::m_bRefitsHandDrawn,
    &PropertyTemplateRecord::m_bSpikesGeometry,     &PropertyTemplateRecord::m_bPlainBooleanEdit,
    &PropertyTemplateRecord::m_bAdvanced,           &PropertyTemplateRecord::m_bInheritedGeometry};
// Both loops take their length from the table, and a 32-bit word has room for these 30 entries
// with bits 30 and 31 left over.
static_assert(std::size(kFlags) == 30, "a template record has 30 flags");
} // namespace

void ApplyFlagBytes(PropertyTemplateRecord& record, uint32_t uiBytes)
{
    // Each listed flag is assigned, so a clear bit also switches off a flag that the record had
    // on. For example 0x30 sets entries 4 and 5, m_bRandomVariance and m_bHasValue, and clears the
    // other 28.
    for (size_t i = 0; i < std::size(kFlags); ++i)
        record.*kFlags[i] = ((uiBytes >> i) & 1u) != 0;
}

uint32_t GetFlagBytes(const PropertyTemplateRecord& record)
{
    uint32_t uiBytes = 0;
    for (size_t i = 0; i < std::size(kFlags); ++i)
    {
        if (record.*kFlags[i])
            uiBytes |= 1u << i;
    }
    return uiBytes;
}

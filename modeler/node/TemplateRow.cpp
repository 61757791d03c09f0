/*
 * Builds a property template record from one table row: labels and default values go through the
 * row value helpers, plain fields are copied, and the packed flags are unpacked into the record.
 */
#include "node/TemplateRow.h"

#include "node/TemplateFlagBytes.h"
#include "node/TemplateRowValues.h"

PropertyTemplateRecord MakeTemplateRecord(const TemplateRow& row)
{
    PropertyTemplateRecord record;
    record.m_vOptions = SplitTemplateLabels(row.pLabels);
    record.m_strName = row.pName;
    record.m_eType = row.eType;
    record.m_vDefault = TemplateDefaultValue(row.eDefaultKind, row.fDefault);
    // Kind 0 skips the assignment, so the variance the record was constructed with stays and
    // fVariance is ignored.
    if (row.eVarianceKind != 0)
        record.m_vVariance = TemplateDefaultValue(row.eVarianceKind, row.fVariance);
    record.m_nSeedIndex = row.nSeed;
    record.m_nLinkedProperty = row.nLinked;
    record.m_fMin = row.fMin;
    record.m_fMax = row.fMax;
    record.m_fParentCascade = row.fCascade;
    record.m_nParentCurvePreset = row.nParentPreset;
    record.m_nProfileCurvePreset = row.nProfilePreset;
    ApplyFlagBytes(record, row.uiFlagBytes);
    return record;
}

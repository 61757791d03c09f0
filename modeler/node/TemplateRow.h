#pragma once

#include "node/PropertyTemplateRecord.h"

#include <cstddef>
#include <cstdint>

// One record of a node kind's property template, as a row of the kind's
// table. The spare fields keep the record's own defaults unless a modifier
// sets them.
struct TemplateRow
{
    int nIndex;
    const char* pName;
    uint32_t eType;
    uint32_t eDefaultKind; // kind the default is held as until a value is set; mostly the type
    float fDefault;
    uint32_t eVarianceKind; // kind the variance is held as; 0 keeps the record's default variance
    float fVariance;
    float fMin;
    float fMax;
    int nSeed;
    uint32_t uiFlagBytes; // FlagBytes (node/TemplateFlagBytes.h)
    const char* pLabels = nullptr; // "|"-separated, label i for value i
    int nLinked = -1;
    float fCascade = 0.0f;
    int nParentPreset = 1;
    int nProfilePreset = 3;

    constexpr TemplateRow Labels(const char* p) const
    {
        TemplateRow row = *this;
        row.pLabels = p;
        return row;
    }
    constexpr TemplateRow Linked(int n) const
    {
        TemplateRow row = *this;
        row.nLinked = n;
        return row;
    }
    constexpr TemplateRow Cascade(float f) const
    {
        TemplateRow row = *this;
        row.fCascade = f;
        return row;
    }
    constexpr TemplateRow ParentPreset(int nPreset) const
    {
        TemplateRow row = *this;
        row.nParentPreset = nPreset;
        return row;
    }
    constexpr TemplateRow Profile(int nPreset) const
    {
        TemplateRow row = *this;
        row.nProfilePreset = nPreset;
        return row;
    }
    constexpr TemplateRow HeldAs(uint32_t eKind) const
    {
        TemplateRow row = *this;
        row.eDefaultKind = eKind;
        return row;
    }
};

// Rows stand at their own template index and the display order names every
// index exactly once.
template <size_t n>
constexpr bool TemplateRowsComplete(const TemplateRow (&rows)[n], const int32_t (&order)[n])
{
    bool abSeen[n] = {};
    for (size_t i = 0; i < n; ++i)
    {
        if (rows[i].nIndex != static_cast<int>(i))
            return false;
        const int32_t nIndex = order[i];
        if (nIndex < 0 || nIndex >= static_cast<int32_t>(n) || abSeen[nIndex])
            return false;
        abSeen[nIndex] = true;
    }
    return true;
}

// The record a row describes.
PropertyTemplateRecord MakeTemplateRecord(const TemplateRow& row);

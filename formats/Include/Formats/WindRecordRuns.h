#pragma once

#include "Formats/WindRecord.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

// The wind record against another layout of the same values (the Modeler's
// wind parameters, a run-time tree's wind): both keep most values in the
// same order, so one table of runs of floats, one copy loop each way, maps
// between them. Each side lists only where its layout differs from the
// record. Constant tables: safe from any thread.
namespace WindBlock
{
struct SFloatRun
{
    std::size_t m_uiRecordOffset; // from the start of SRecord
    std::size_t m_uiLayoutOffset; // from the start of the other layout
    int m_nFloats;
};

// True when every run lies inside both the record and a layout of
// uiLayoutSize bytes; for static_assert over a table.
template <std::size_t N>
constexpr bool RunsFit(const SFloatRun (&aRuns)[N], std::size_t uiLayoutSize)
{
    for (const SFloatRun& run : aRuns)
        if (run.m_nFloats < 0 || run.m_uiRecordOffset + run.m_nFloats * sizeof(float) > sizeof(SRecord) ||
            run.m_uiLayoutOffset + run.m_nFloats * sizeof(float) > uiLayoutSize)
            return false;
    return true;
}

namespace Detail
{
inline void CopyRuns(const SFloatRun* pRuns, std::size_t uiRuns, bool bIntoRecord, void* pTarget, const void* pSource)
{
    for (std::size_t i = 0; i < uiRuns; ++i)
    {
        const SFloatRun& run = pRuns[i];
        const std::size_t uiTarget = bIntoRecord ? run.m_uiRecordOffset : run.m_uiLayoutOffset;
        const std::size_t uiSource = bIntoRecord ? run.m_uiLayoutOffset : run.m_uiRecordOffset;
        std::memcpy(static_cast<unsigned char*>(pTarget) + uiTarget,
                    static_cast<const unsigned char*>(pSource) + uiSource, run.m_nFloats * sizeof(float));
    }
}

template <class TLayout>
constexpr bool IsPlainLayout()
{
    return std::is_standard_layout<TLayout>::value && std::is_trivially_copyable<TLayout>::value;
}
} // namespace Detail

// The runs' values from layout into record; the rest of record is kept.
template <class TLayout, std::size_t N>
void CopyRunsIntoRecord(const TLayout& layout, const SFloatRun (&aRuns)[N], SRecord& record)
{
    static_assert(Detail::IsPlainLayout<TLayout>(), "a layout of plain floats");
    Detail::CopyRuns(aRuns, N, true, &record, &layout);
}

// The runs' values from record into layout; the rest of layout is kept.
template <class TLayout, std::size_t N>
void CopyRunsOutOfRecord(const SRecord& record, const SFloatRun (&aRuns)[N], TLayout& layout)
{
    static_assert(Detail::IsPlainLayout<TLayout>(), "a layout of plain floats");
    Detail::CopyRuns(aRuns, N, false, &layout, &record);
}
} // namespace WindBlock

#pragma once

struct SRawMaterial;

namespace VerdaxionExporter
{
// An ordering of raw materials. Materials for which neither orders before the
// other count as one material when a tree's material list is de-duplicated.
class CMaterialComparator
{
public:
    virtual ~CMaterialComparator() = default;
    // True when sFirst orders before sSecond; a strict weak ordering.
    virtual bool Less(const SRawMaterial& sFirst, const SRawMaterial& sSecond) const = 0;
};
} // namespace VerdaxionExporter

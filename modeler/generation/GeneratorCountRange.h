#pragma once

#include <cstdint>

class CGenerator;

// The range of child counts a generator's template allows for its current
// properties, which the placement of the children below reads.
//
// Threads: UpdateCountRange on the GUI thread; the compute reads.
class GeneratorCountRange
{
public:
    // Nothing without a template.
    void UpdateCountRange(CGenerator& generator);
    void GetCountRange(unsigned& uiMin, unsigned& uiMax) const;

private:
    uint32_t m_uiMinCount = 0;
    uint32_t m_uiMaxCount = 0;
};

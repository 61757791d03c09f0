#pragma once

#include <cstdint>

// 128-bit identifier of framework objects and classes, kept as four 32-bit
// words. Scene objects are found by it in model files and undo records.
struct ZelGuid
{
    uint32_t m_auiData[4] = {0, 0, 0, 0};

    bool IsNull() const
    {
        return (m_auiData[0] | m_auiData[1] | m_auiData[2] | m_auiData[3]) == 0;
    }

    friend bool operator==(const ZelGuid& a, const ZelGuid& b)
    {
        return a.m_auiData[0] == b.m_auiData[0] && a.m_auiData[1] == b.m_auiData[1] &&
               a.m_auiData[2] == b.m_auiData[2] && a.m_auiData[3] == b.m_auiData[3];
    }
    friend bool operator!=(const ZelGuid& a, const ZelGuid& b) { return !(a == b); }
    friend bool operator<(const ZelGuid& a, const ZelGuid& b)
    {
        for (int i = 0; i < 4; ++i)
        {
            if (a.m_auiData[i] != b.m_auiData[i])
                return a.m_auiData[i] < b.m_auiData[i];
        }
        return false;
    }
};

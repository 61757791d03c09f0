#pragma once

// A subdivision point: 22 four-byte values whose meaning belongs to the
// subdivision generator.
struct SubDivPoint
{
    static constexpr int kNumValues = 22;

    float m_afValues[kNumValues];

    // The first 21 values 0, the last left unset.
    SubDivPoint()
    {
        for (int i = 0; i < kNumValues - 1; ++i)
            m_afValues[i] = 0.0f;
    }

    // Values 8, 13 and 20 become 1, all others 0.
    void InitDefault()
    {
        for (float& f : m_afValues)
            f = 0.0f;
        m_afValues[8] = 1.0f;
        m_afValues[13] = 1.0f;
        m_afValues[20] = 1.0f;
    }
};

#pragma once

// A subdivision point: 22 four-byte values whose meaning belongs to the
// subdivision generator.
struct SubDivPoint
{
    static constexpr int kNumValues = 22;

    // Where a branch's control vertex keeps its fields.
    enum Field
    {
        kPosition = 0,       // 3
        kReserved = 3,       // 1
        kBaseTexCoord = 4,   // 2: u, v
        kDetailTexCoord = 6, // 2: u, v
        kAuxiliary = 8,      // 3
        kRadial = 11,        // 3: unit direction from the spine point
        kWind = 14,          // 4
        kDisplacement = 18,  // 3
        kRelaxWeight = 21    // 1
    };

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

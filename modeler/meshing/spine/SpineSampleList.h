#pragma once

#include <algorithm>
#include <vector>

// The sorted spine parameters of one part's samples while resampling chooses
// them, with the sample indices the later steps need.
struct SpineSampleList
{
    std::vector<float> m_vParams;
    int m_nBifurcation = -1; // the bifurcation sample, -1 without one
    int m_nFrondStart = -1;
    int m_nFrondEnd = -1;
    float m_fFrondStart = 0.0f; // "Frond:Start" as the frond range uses it
    float m_fFrondEnd = 0.0f;   // "Frond:End" likewise

    int Size() const { return static_cast<int>(m_vParams.size()); }
    float At(int i) const { return m_vParams[static_cast<size_t>(i)]; }
    void Insert(int i, float f) { m_vParams.insert(m_vParams.begin() + i, f); }
    void Remove(int i) { m_vParams.erase(m_vParams.begin() + i); }
    // An entry inserted at or before the bifurcation sample moves that
    // sample up by one, so that the main part still ends at the fork.
    void InsertBeforeFork(int i, float f)
    {
        Insert(i, f);
        if (m_nBifurcation >= i)
            ++m_nBifurcation;
    }
    // Keeps the entries up to and including index i.
    void CutAfter(int i) { m_vParams.resize(static_cast<size_t>(i) + 1); }
    // The first index whose entry is greater than f; Size() when none is.
    int FirstAbove(float f) const
    {
        return static_cast<int>(std::upper_bound(m_vParams.begin(), m_vParams.end(), f) - m_vParams.begin());
    }
};

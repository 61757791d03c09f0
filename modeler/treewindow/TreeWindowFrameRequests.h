#pragma once

// What the tree window's next frames are asked for from outside the frame:
// one more redraw, another pass, the brighter background of a running
// simulation, and nothing drawn while the timeline renders an image sequence.
class TreeWindowFrameRequests
{
public:
    // The next Animate answers true once.
    void RequestRedrawOnce() { m_bRedrawOnce = true; }
    bool TakeRedrawOnce() { return Take(m_bRedrawOnce); }
    void RequestAnotherPass() { m_bAnotherPass = true; }
    bool TakeAnotherPass() { return Take(m_bAnotherPass); }
    void SetSimulationRunning(bool bRunning) { m_bSimulationRunning = bRunning; }
    bool IsSimulationRunning() const { return m_bSimulationRunning; }
    void SetSequenceRendering(bool bRendering) { m_bSequenceRendering = bRendering; }
    bool IsSequenceRendering() const { return m_bSequenceRendering; }

private:
    static bool Take(bool& bFlag)
    {
        const bool bWas = bFlag;
        bFlag = false;
        return bWas;
    }

    bool m_bRedrawOnce = false;
    bool m_bAnotherPass = false;
    bool m_bSimulationRunning = false;
    bool m_bSequenceRendering = false;
};

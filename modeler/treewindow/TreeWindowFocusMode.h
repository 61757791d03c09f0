#pragma once

// The focus modes a menu or key arms: the next click in the view picks a
// point, and the frame after the click looks at it (1) or isolates the
// picked node (2).
class TreeWindowFocusMode
{
public:
    void Arm(int nMode) { m_nMode = nMode; }
    // 0 while none is armed.
    int GetMode() const { return m_nMode; }
    // The click of an armed mode is over: the next frame resolves it.
    void MarkClickDone()
    {
        if (m_nMode != 0)
            m_bClickDone = true;
    }
    // The mode whose click is over, once, disarming it; 0 before the click.
    int TakeResolved()
    {
        if (!m_bClickDone)
            return 0;
        const int nMode = m_nMode;
        m_bClickDone = false;
        m_nMode = 0;
        return nMode;
    }

private:
    int m_nMode = 0;
    bool m_bClickDone = false;
};

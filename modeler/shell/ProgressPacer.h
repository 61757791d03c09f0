#pragma once

#include <string>

// When a long task's progress dialog appears and how often it is updated:
// a task shorter than the show delay never shows it, a shown one is updated
// at most four times a second. Times in seconds on the caller's clock.
class CProgressPacer
{
public:
    enum EStep
    {
        SKIP,
        UPDATE,
        SHOW
    };

    static constexpr double kShowDelay = 2.0;
    static constexpr double kUpdateInterval = 0.25;

    void Begin(double dNow) { m_dLastTime = dNow; }
    EStep Step(double dNow, bool bVisible) const;
    // After a step that did not skip.
    void Stepped(double dNow) { m_dLastTime = dNow; }

    // An empty text keeps the last one.
    void SetText(const char* pText);
    const std::string& GetText() const { return m_strText; }

private:
    double m_dLastTime = 0.0;
    std::string m_strText;
};

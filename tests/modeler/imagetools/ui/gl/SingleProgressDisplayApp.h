#pragma once

// A host with one progress display, as the Modeler's: a display asked for
// while another is open is refused (and counted), so a compute that wants
// its own display inside a longer operation does not run. Curve properties
// are made as the Modeler makes them.

#include "RecordingSysApp.h"

#include "node/AddSplineProperty.h"

#include <string>

class SingleProgressDisplayApp : public RecordingSysApp
{
public:
    SingleProgressDisplayApp()
    {
        m_fnCreateCurveProperty = [](ZelPropertyContainer* pContainer, const char* pName, bool) -> ZelProperty* {
            return AddSplineProperty(pContainer, pName);
        };
    }

    bool BeginProgress(const char* pTitle, int, bool) override
    {
        if (m_bOpen)
        {
            ++m_nRefused;
            return false;
        }
        m_bOpen = true;
        m_strOpenTitle = pTitle != nullptr ? pTitle : "";
        return true;
    }
    void EndProgress() override
    {
        m_bOpen = false;
        m_strOpenTitle.clear();
    }

    bool IsProgressOpen() const { return m_bOpen; }
    const std::string& GetOpenTitle() const { return m_strOpenTitle; }
    int m_nRefused = 0;

private:
    bool m_bOpen = false;
    std::string m_strOpenTitle;
};

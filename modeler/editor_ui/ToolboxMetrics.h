#pragma once

// Layout quantities shared by the scrollable toolboxes and their items. They
// are process-wide because the items read them while they place widgets and
// paint; each toolbox keeps its own copy of the computed ones and puts it
// back before it paints, so two toolboxes can live side by side.
// GUI thread only.
struct SToolboxMetrics
{
    static constexpr int kRowHeight = 20;
    static constexpr int kShadowHeight = 20;
    static constexpr int kRightMargin = 75;
    static constexpr int kCompactRightMargin = 5;

    // S: indentation per tree level.
    int m_nIndentStep = 10;
    // R: room right of the value widgets (curve buttons).
    int m_nRightMargin = kRightMargin;
    // W: x where the label column ends.
    int m_nLabelWidth = 0;
    // I: the largest indentation of any row.
    int m_nIndentAllowance = 0;
    // The property bar's variance mode: value widgets edit variances.
    bool m_bVarianceMode = false;
};

SToolboxMetrics& ToolboxMetrics();

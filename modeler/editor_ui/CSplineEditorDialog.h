#pragma once

#include "ISplineEditorBar.h"
#include "SplineEditorForm.h"

#include <QWidget>

#include <cstdint>
#include <set>
#include <vector>

class CSplineProperty;
class ZelBezierSpline;
class ZelProperty;

// The curve editor window: edits the parent or the profile curves of the
// curve properties of one property-bar row, for every selected object at
// once. The editing widget works on the first property's own curve; the
// window copies each edit into the others. Unpinned it hides when another
// window is activated; pinned it stays, released and disabled.
class CSplineEditorDialog : public QWidget, public ISplineEditorBar
{
    Q_OBJECT
public:
    enum EMode
    {
        ParentMode = 1,
        ProfileMode = 2
    };

    explicit CSplineEditorDialog(QWidget* pMainWindow);

    // nMode 1: parent curves, 2: profile curves (others keep the mode). The
    // window opens at the screen position unless pinned; X shows the
    // curve's 0 to 1 as fMinimum to fMaximum.
    void Open(const std::vector<ZelProperty*>& properties, int nMode, const QPoint& ptScreen, float fMinimum,
              float fMaximum);

    void PushCurveUndo() override;
    void ShowCoordinates(bool bXEnabled, float fX, bool bYEnabled, float fY) override;
    void CurveEdited(bool bWithLevel) override;

    const SplineEditorForm& Form() const { return m_form; }
    bool IsProfileMode() const { return m_bProfile; }
    bool IsPinned() const { return m_bPinned; }
    const std::set<CSplineProperty*>& BoundProperties() const { return m_bound; }

public slots:
    void XYEditingFinished();
    void XYStartScroll();
    void XYValueChanged(double dValue);
    void CascadeEditingFinished();
    void CascadeStartScroll();
    void CascadeValueChanged(double dValue);
    void EndScroll();
    void Preset(int iItem);
    void Parent(int iItem);
    void Pin();

protected:
    bool event(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    ZelBezierSpline* ModeCurve(CSplineProperty* pProperty) const;
    CSplineProperty* First() const { return m_bound.empty() ? nullptr : *m_bound.begin(); }
    // The largest parent level minimum over the bound properties.
    uint32_t LowestLevel() const;
    void SetControlsEnabled(bool bEnabled);
    void SetLevelControlsEnabled(bool bEnabled);
    void ApplyPointFields(bool bLimitX);
    void SetCascadeOfAll(float fCascade);
    void RefreshProgram();

    SplineEditorForm m_form;
    float m_fXMinimum = 0.0f;
    float m_fXMaximum = 1.0f;
    bool m_bProfile = false;
    bool m_bUpdating = false;
    bool m_bScrolling = false;
    std::set<CSplineProperty*> m_bound;
    bool m_bPinned = false;
};

#pragma once

#include "CStiProperty.h"

class CDoubleSpinBox;
class CSplineButton;
class CSplineProperty;
class CThumbWheel;
class QCheckBox;
class QComboBox;
class QPushButton;
class QSlider;

// A curve property row: the value or variance field with a slider or thumb
// wheel, the button that switches the bar between value and variance
// editing, the parent and profile curve thumbnails and an enable control,
// as the first property's flags ask.
class CStiSpline : public CStiProperty
{
    Q_OBJECT
public:
    void Reset() override;
    void PaintLabel(QPainter& painter) override;
    void PlaceWidgets(int nDepth, bool bRefresh) override;

    // The variance button's text for a variance: "+/-", ".25", "2.5", "42".
    static QString VarianceText(float fVariance);

public slots:
    void ValueChanged(double dValue);
    void EditingFinished();
    void StartSpin();
    void EndSpin();
    void ValueVariance();
    void ParentCurve();
    void ProfileCurve();
    void Enable(bool bState);
    void NameClick();
    void SlotSliderMoved(int nValue);
    void SlotThumbWheelMoved(int nValue);
    void SlotEnabledComboChanged(int nValue);

protected:
    std::vector<QWidget*> GetRowWidgets() const override;

private:
    CSplineProperty* FirstCurve() const;
    std::vector<CSplineProperty*> Curves() const;
    void CreateWidgets() override;
    void SetGeometry();
    void ShowValues() override;
    // Whether the field edits the value (else the variance).
    bool EditsValue() const;
    void OpenCurveEditor(int nMode, QWidget* pButton);

    CSplineButton* m_pwParent = nullptr;
    CSplineButton* m_pwProfile = nullptr;
    QSlider* m_pwSlider = nullptr;
    CThumbWheel* m_pwWheel = nullptr;
    QPushButton* m_pwVariance = nullptr;
    QCheckBox* m_pwEnable = nullptr;
    QComboBox* m_pwEnabledCombo = nullptr;
    QPushButton* m_pwNameLink = nullptr;
    bool m_bCreated = false;
    bool m_bFocusField = false;
};

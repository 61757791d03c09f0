#pragma once

#include "CStiProperty.h"

class CDoubleSpinBox;
class CThumbWheel;
class QPushButton;
class QSlider;

// An Integer or Real row: an option list for named options, else a number
// field with a slider (Reals bounded both ways), a randomize button (random
// seeds) or a thumb wheel. A spin gesture of the field, slider or wheel
// writes every step and records one undo entry per object at its start.
class CStiNumber : public CStiProperty
{
    Q_OBJECT
public:
    void Reset() override;
    // Steps an option list to its next entry, wrapping.
    void NameDoubleClicked() override;

public slots:
    void ValueChanged(double dValue);
    void EditingFinished();
    void StartSpin();
    void EndSpin();
    void ComboChange(int iItem);
    void Randomize();
    void NameClick();
    void SlotSliderMoved(int nValue);
    void SlotThumbWheelMoved(int nValue);

protected:
    bool HasRowWidgets() const override { return true; }
    void CreateWidgets() override;
    void SetWidgetGeometry() override;
    void ShowValues() override;
    std::vector<QWidget*> GetRowWidgets() const override;

private:
    void CreateOptionList();
    void CreateNumberWidgets();
    void ShowOptions(bool& bNodeEdit);
    CDoubleSpinBox* SpinBox() const;
    // The id of the first asset an import adds, or false when it added none.
    bool ImportAsset(bool bMaterial, int& nId);

    QPushButton* m_pwRandomize = nullptr;
    QPushButton* m_pwMaskLabel = nullptr;
    QSlider* m_pwSlider = nullptr;
    CThumbWheel* m_pwWheel = nullptr;
};

#pragma once

#include "CStiProperty.h"

// A Boolean: a check box showing the first object's value; a toggle writes
// every bound property.
class CStiCheckbox : public CStiProperty
{
    Q_OBJECT
public:
    // Toggles the value, as a click on the box does.
    void NameDoubleClicked() override;

public slots:
    void Checked(int iState);

protected:
    bool HasRowWidgets() const override { return true; }
    void CreateWidgets() override;
    void SetWidgetGeometry() override;
    void ShowValues() override;
};

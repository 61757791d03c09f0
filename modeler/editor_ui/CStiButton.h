#pragma once

#include "CStiProperty.h"

// An action Boolean: a push button whose click toggles the property, which
// its container turns into the action. Actions push no undo record.
class CStiButton : public CStiProperty
{
    Q_OBJECT
public slots:
    void Pressed();

protected:
    bool HasRowWidgets() const override { return true; }
    void CreateWidgets() override;
    void SetWidgetGeometry() override;
};

#pragma once

#include "CStiProperty.h"

#include <QColor>

// A packed colour: a swatch that opens the shared colour picker. One
// opening of the picker records one undo entry per object, however often
// the colour changes while it is open.
class CStiColor : public CStiProperty
{
    Q_OBJECT
public slots:
    void ButtonPressed();
    void ColorChanged(QColor cColor);

protected:
    bool HasRowWidgets() const override { return true; }
    void CreateWidgets() override;
    void SetWidgetGeometry() override;
    void ShowValues() override;
};

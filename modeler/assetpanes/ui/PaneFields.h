#pragma once

#include <QString>

class CDoubleSpinBox;
class QLabel;
class QWidget;

// The labelled fields of the asset panes' forms.

// A label aligned right and centred vertically, carrying its field's tooltip.
QLabel* MakePaneLabel(QWidget* pParent, const char* pName, const QString& strText, const char* pTip);

// A number field with 3 decimals and steps of 0.001.
CDoubleSpinBox* MakePaneSpinBox(QWidget* pParent, const char* pName, double dMinimum, double dMaximum,
                                const char* pTip);

#pragma once

#include "CStiProperty.h"

class QPushButton;

// The heading row of a table property: buttons that add a row to, or
// remove the last row from, the table of every selected object. Its child
// rows show a delete button each.
class CStiMultiGroup : public CStiProperty
{
    Q_OBJECT
public:
    void Reset() override;
    void Paint(QPainter& painter, int nDepth) override;
    void PlaceWidgets(int nDepth, bool bRefresh) override;

public slots:
    void PressedPlus();
    void PressedMinus();

protected:
    std::vector<QWidget*> GetRowWidgets() const override;

private:
    void MarkChildRows();

    QPushButton* m_pwRemove = nullptr;
};

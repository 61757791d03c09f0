#pragma once

#include <QComboBox>

// A combo box that takes the mouse wheel only while it has the focus, so a
// wheel turned over a scrolling panel scrolls the panel, not the value.
class CNoWheelComboBox : public QComboBox
{
public:
    explicit CNoWheelComboBox(QWidget* pParent = nullptr);

    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent* pEvent) override;
};

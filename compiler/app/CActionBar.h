#pragma once

#include <QDockWidget>

// The Actions dock: the compile buttons and the image check box, one row
// high; it asks for little room so the docks below it get the height.
class CActionBar : public QDockWidget
{
public:
    explicit CActionBar(QWidget* pParent = nullptr);

    QSize sizeHint() const override;
};

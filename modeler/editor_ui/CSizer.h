#pragma once

#include <QWidget>

// A plain content widget that asks for 270 x 200 pixels, so a dock built on
// it opens at a useful size before the user has sized it.
class CSizer : public QWidget
{
public:
    explicit CSizer(QWidget* pParent = nullptr);

    QSize sizeHint() const override;
};

#pragma once

#include <QMdiArea>

// The main window's document area: the background brush's colour fills the
// empty area and its texture is drawn unscaled in the middle. A left double
// click on the empty area asks for a file to open.
class CMdiAreaWithImage : public QMdiArea
{
    Q_OBJECT

public:
    explicit CMdiAreaWithImage(QWidget* pParent = nullptr);

Q_SIGNALS:
    void OpenFileRequested();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
};

#pragma once

#include <QDoubleSpinBox>
#include <QPoint>

// A number field that also follows a vertical mouse drag, shows its value
// rounded to its step and reports the end of an edit only when the value
// changed. The range in force at the first interaction is kept as a clamp
// of its own, so typed text is never cut short by the box.
class CDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit CDoubleSpinBox(QWidget* pParent = nullptr);

    QString textFromValue(double dValue) const override;
    double valueFromText(const QString& strText) const override;
    QValidator::State validate(QString& strText, int& nPosition) const override;

signals:
    void StartSpin();
    void EndSpin();

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    void ClampValue();
    void RememberAndClamp();

    QPoint m_pressPosition;
    double m_dRemembered = 0.0;
    double m_dDragValue = 0.0;
    double m_dClampMinimum = 0.0;
    double m_dClampMaximum = 0.0;
};

#include "CDoubleSpinBox.h"

#include "ZelSysApp.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <cmath>
#include <limits>

namespace
{
// From here on six significant digits would switch to the exponent form.
constexpr double kFullDigitsFrom = 1e6;
} // namespace

CDoubleSpinBox::CDoubleSpinBox(QWidget* pParent) : QDoubleSpinBox(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The box validates itself (validate below).
    lineEdit()->setValidator(nullptr);
    lineEdit()->installEventFilter(this);
    lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    setContextMenuPolicy(Qt::NoContextMenu);
}

QString CDoubleSpinBox::textFromValue(double dValue) const
{
    const double dStep = singleStep();
    const double dShown = dStep == 0.0 ? dValue : dStep * std::floor(dValue / dStep + 0.5);
    // Six significant digits would show a seed of 428794123 as "4.28794e+08":
    // whole numbers and large values show every digit of their whole part.
    if (decimals() == 0 || std::fabs(dShown) >= kFullDigitsFrom)
        return QString::number(dShown, 'f', 0);
    return QString::number(dShown, 'g', 6);
}

double CDoubleSpinBox::valueFromText(const QString& strText) const
{
    bool bNumber = false;
    const double dValue = strText.toDouble(&bNumber);
    return bNumber && std::isfinite(dValue) ? dValue : 0.0;
}

QValidator::State CDoubleSpinBox::validate(QString& strText, int& nPosition) const
{
    (void)nPosition;
    bool bNumber = false;
    const double dValue = strText.toDouble(&bNumber);
    // "inf" and "nan" read as numbers, but no field can hold them.
    return bNumber && std::isfinite(dValue) ? QValidator::Acceptable : QValidator::Invalid;
}

bool CDoubleSpinBox::eventFilter(QObject* pObject, QEvent* pEvent)
{
    // A double click selects the whole number.
    if (pObject == lineEdit() && pEvent->type() == QEvent::MouseButtonDblClick)
    {
        lineEdit()->selectAll();
        return true;
    }
    return QDoubleSpinBox::eventFilter(pObject, pEvent);
}

void CDoubleSpinBox::wheelEvent(QWheelEvent* pEvent)
{
    // The toolbox under the box scrolls instead.
    pEvent->ignore();
}

void CDoubleSpinBox::ClampValue()
{
    if (m_dClampMinimum == m_dClampMaximum)
    {
        m_dClampMinimum = minimum();
        m_dClampMaximum = maximum();
        const double dFloatMax = std::numeric_limits<float>::max();
        setRange(-dFloatMax, dFloatMax);
    }
    bool bClamped = false;
    if (m_dRemembered < m_dClampMinimum)
    {
        m_dRemembered = m_dClampMinimum;
        bClamped = true;
    }
    else if (m_dRemembered > m_dClampMaximum)
    {
        m_dRemembered = m_dClampMaximum;
        bClamped = true;
    }
    if (bClamped)
        setValue(m_dRemembered);
}

void CDoubleSpinBox::RememberAndClamp()
{
    m_dRemembered = value();
    ClampValue();
}

void CDoubleSpinBox::mousePressEvent(QMouseEvent* pEvent)
{
    emit StartSpin();
    // An arrow click steps once, without the base's auto-repeat.
    QDoubleSpinBox::mousePressEvent(pEvent);
    QMouseEvent release(QEvent::MouseButtonRelease, pEvent->position(), pEvent->globalPosition(), pEvent->button(),
                        Qt::NoButton, pEvent->modifiers());
    QDoubleSpinBox::mouseReleaseEvent(&release);
    RememberAndClamp();
    QApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    m_pressPosition = pEvent->position().toPoint();
    m_dRemembered = m_dDragValue = value();
}

void CDoubleSpinBox::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (pEvent->buttons() == Qt::NoButton)
        return;
    const double dUp = m_pressPosition.y() - pEvent->position().toPoint().y();
    double dChange = singleStep() * 0.01 * dUp * std::fabs(dUp);
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (pApp != nullptr && pApp->IsShiftDown())
        dChange *= 10.0;
    m_dDragValue += dChange;
    setValue(m_dDragValue);
    RememberAndClamp();
    // Back to the press point, so the drag can go on without end.
    QCursor::setPos(mapToGlobal(m_pressPosition));
    update();
}

void CDoubleSpinBox::mouseReleaseEvent(QMouseEvent* pEvent)
{
    (void)pEvent;
    m_dRemembered = value();
    setCursor(Qt::ArrowCursor);
    QApplication::restoreOverrideCursor();
    RememberAndClamp();
    emit EndSpin();
}

void CDoubleSpinBox::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter)
    {
        if (text().isEmpty())
            setValue(0.0);
        RememberAndClamp();
    }
    QDoubleSpinBox::keyPressEvent(pEvent);
}

void CDoubleSpinBox::focusInEvent(QFocusEvent* pEvent)
{
    RememberAndClamp();
    QDoubleSpinBox::focusInEvent(pEvent);
}

void CDoubleSpinBox::focusOutEvent(QFocusEvent* pEvent)
{
    if (text().isEmpty())
        setValue(0.0);
    const bool bUnchanged = value() == m_dRemembered;
    RememberAndClamp();
    // Listeners hear of the end of an edit only when the value changed.
    const QSignalBlocker blocker(bUnchanged ? this : nullptr);
    QDoubleSpinBox::focusOutEvent(pEvent);
    emit editingFinished();
}

/*
 * Keeps a clear button as a child of the line edit and lets the text drive it: a text change swaps
 * the style sheet and shows or hides the button, and a resize moves it back to the right end. The
 * tint is kept as a pointer, so the string must outlive the widget.
 */
#include "CLineEditWithClear.h"

#include "AppDataPath.h"

#include <QPixmap>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

const char* const CLineEditWithClear::kModelerTint = "color:#000; background-color:#EBF9FB;";
const char* const CLineEditWithClear::kCompilerTint = "background-color:#EBF9FB;";

CLineEditWithClear::CLineEditWithClear(QWidget* pParent, const char* pTint)
    : QLineEdit(pParent), m_pwClear(new QToolButton(this)), m_pTint(pTint)
{
    const QPixmap pixmap(AppDataPath("Property Bar/PropertyFilterClear.png"));
    m_pwClear->setIcon(QIcon(pixmap));
    m_pwClear->setIconSize(pixmap.size());
    m_pwClear->setCursor(Qt::ArrowCursor);
    m_pwClear->setStyleSheet("background:none; border:none; padding:0; margin:0;");
    m_pwClear->hide();

    const int nFrame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize buttonHint = m_pwClear->sizeHint();
    setStyleSheet(QString("padding-right:%1px;").arg(nFrame + buttonHint.width() + 1));
    const QSize ownHint = minimumSizeHint();
    // Room for the button, the frame and one pixel on either side: a button 16 high with a frame
    // of 2 needs 22.
    const int nLeast = buttonHint.height() + 2 * nFrame + 2;
    setMinimumSize(std::max(ownHint.width(), nLeast), std::max(ownHint.height(), nLeast));

    // Clearing changes the text, so the button then hides itself through UpdateCloseButton.
    connect(m_pwClear, &QToolButton::clicked, this, &QLineEdit::clear);
    connect(this, &QLineEdit::textChanged, this, &CLineEditWithClear::UpdateCloseButton);
}

void CLineEditWithClear::UpdateCloseButton(const QString& strText)
{
    if (strText.isEmpty())
    {
        setStyleSheet(QString());
        m_pwClear->hide();
    }
    else
    {
        setStyleSheet(m_pTint);
        m_pwClear->show();
    }
}

void CLineEditWithClear::resizeEvent(QResizeEvent* pEvent)
{
    QLineEdit::resizeEvent(pEvent);
    const int nFrame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QRect area = rect();
    // bottom() is the height less one, hence the + 1.
    m_pwClear->move(area.right() - m_pwClear->width() - nFrame, (area.bottom() + 1 - m_pwClear->height()) / 2);
}

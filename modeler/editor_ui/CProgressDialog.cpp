/*
 * Stacks a label, a bar and, on request, a Cancel button, and lets one dialog serve several runs
 * through Reset. With fewer than one step the bar is busy and values are dropped, while texts are
 * still shown. Cancel only raises a flag, so the running work has to look at it.
 */
#include "CProgressDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

CProgressDialog::CProgressDialog(QWidget* pParent, int nSteps, bool bCancellable)
    : QDialog(pParent, Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_pwLabel(new QLabel(this)),
      m_pwBar(new QProgressBar(this)),
      m_bBusy(nSteps < 1)
{
    setWindowModality(Qt::WindowModal);
    setFixedSize(250, bCancellable ? 110 : 75);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(6, 6, 6, 6);
    m_pwLabel->setAlignment(Qt::AlignCenter);
    pLayout->addWidget(m_pwLabel);
    // A range of 0 to 0 is the bar's busy indicator.
    m_pwBar->setRange(0, m_bBusy ? 0 : nSteps);
    m_pwBar->setTextVisible(false);
    pLayout->addWidget(m_pwBar);
    if (bCancellable)
        AddCancelButton();
}

void CProgressDialog::AddCancelButton()
{
    m_pwCancel = new QPushButton(tr("Cancel"), this);
    connect(m_pwCancel, &QPushButton::clicked, this, &CProgressDialog::Cancel);
    layout()->addWidget(m_pwCancel);
}

void CProgressDialog::SetProgress(int nValue, const QString& strText)
{
    // A negative value changes the text alone.
    if (!m_bBusy && nValue >= 0)
        m_pwBar->setValue(nValue);
    if (!strText.isEmpty())
    {
        m_pwLabel->setText(strText);
        FitWidthToText();
    }
}

void CProgressDialog::FitWidthToText()
{
    // A long text (a tree's name in it) widens the box instead of losing
    // both ends; the box never narrows during a run, so it does not jitter.
    const QMargins margins = layout()->contentsMargins();
    // A text 300 pixels wide, with margins of 6 and 6 and no label margin or frame, needs 300 + 12
    // + 8 = 320, so a box of 250 grows to 320.
    int nNeeded = m_pwLabel->fontMetrics().horizontalAdvance(m_pwLabel->text()) + margins.left() +
                  margins.right() + 2 * m_pwLabel->margin() + 2 * m_pwLabel->frameWidth() + kTextSlack;
    if (const QScreen* pScreen = screen())
        nNeeded = std::min(nNeeded, pScreen->availableGeometry().width());
    if (nNeeded <= width())
        return;
    setFixedWidth(nNeeded);
    layout()->activate();
}

void CProgressDialog::Reset(int nSteps, bool bCancellable)
{
    m_bBusy = nSteps < 1;
    m_pwBar->setRange(0, m_bBusy ? 0 : nSteps);
    // An old value inside the new range would otherwise stay on the bar.
    m_pwBar->setValue(0);
    if (!bCancellable && m_pwCancel != nullptr)
    {
        delete m_pwCancel;
        // The null pointer lets a later Reset add a new button.
        m_pwCancel = nullptr;
    }
    else if (bCancellable && m_pwCancel == nullptr)
        AddCancelButton();
    // The width a text needed stays.
    setFixedHeight(bCancellable ? 110 : 75);
}

void CProgressDialog::Cancel()
{
    m_bCancelled = true;
}

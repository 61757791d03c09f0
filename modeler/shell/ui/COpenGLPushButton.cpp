/*
 * Builds the button with its preview as the only item of a box layout, inset 2 pixels, so a shown
 * preview follows the button's size.
 */
#include "shell/ui/COpenGLPushButton.h"

#include <QVBoxLayout>

COpenGLPushButton::COpenGLPushButton(QWidget* pParent) : QPushButton(pParent), m_pwPreview(new QWidget(this))
{
    setObjectName("OpenGLPushButton");
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setSpacing(2);
    pLayout->setContentsMargins(2, 2, 2, 2);
    // Clicks and focus belong to the button under it.
    m_pwPreview->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pwPreview->setFocusPolicy(Qt::NoFocus);
    m_pwPreview->hide();
    pLayout->addWidget(m_pwPreview);
}

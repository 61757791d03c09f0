#pragma once

#include <QPushButton>

// A push button that can lay a preview over its face. The preview is a plain
// widget for now, hidden at first; its owner shows it when there is
// something to show.
class COpenGLPushButton : public QPushButton
{
public:
    explicit COpenGLPushButton(QWidget* pParent = nullptr);

    QWidget* GetPreview() const { return m_pwPreview; }

private:
    QWidget* m_pwPreview;
};

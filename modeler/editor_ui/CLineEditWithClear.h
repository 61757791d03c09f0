#pragma once

#include <QLineEdit>

class QToolButton;

// A line edit with a clear button inside its right end; the button and a
// tint show while there is text.
class CLineEditWithClear : public QLineEdit
{
    Q_OBJECT
public:
    // The Modeler's tint also fixes the text colour; the Compiler's does not.
    static const char* const kModelerTint;
    static const char* const kCompilerTint;

    explicit CLineEditWithClear(QWidget* pParent = nullptr, const char* pTint = kCompilerTint);

    QToolButton* GetClearButton() const { return m_pwClear; }

public slots:
    void UpdateCloseButton(const QString& strText);

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    QToolButton* m_pwClear;
    const char* m_pTint;
};

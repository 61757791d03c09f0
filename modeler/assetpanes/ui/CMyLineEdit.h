#pragma once

#include <QLineEdit>

class CCMyLineEditBuddy;

// A line edit that reports gaining the focus to its buddy (set by its owner).
class CMyLineEdit : public QLineEdit
{
public:
    explicit CMyLineEdit(QWidget* pParent = nullptr) : QLineEdit(pParent) {}

    void SetBuddy(CCMyLineEditBuddy* pBuddy) { m_pBuddy = pBuddy; }
    CCMyLineEditBuddy* GetBuddy() const { return m_pBuddy; }

protected:
    void focusInEvent(QFocusEvent* pEvent) override;

private:
    CCMyLineEditBuddy* m_pBuddy = nullptr; // not owned
};

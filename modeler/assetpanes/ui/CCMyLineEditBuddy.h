#pragma once

class QLineEdit;

// Told by a CMyLineEdit when it gains the keyboard focus.
class CCMyLineEditBuddy
{
public:
    virtual ~CCMyLineEditBuddy() = default;
    virtual void OnLineEditFocusIn(QLineEdit* pLineEdit) { (void)pLineEdit; }
};

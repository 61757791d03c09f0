#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The modal progress window of long operations. It never closes itself;
// its owner polls IsCancelled and deletes it.
class CProgressDialog : public QDialog
{
    Q_OBJECT
public:
    CProgressDialog(QWidget* pParent, int nSteps, bool bCancellable);

    // The bar's value while the dialog counts steps and the value is 0 or
    // more; the label unless the text is empty (the dialog widens, up to
    // the screen's width, until the text fits whole).
    void SetProgress(int nValue, const QString& strText);
    // Counts nSteps anew from 0 (none: indeterminate) and adds or removes the
    // Cancel button; a cancel already asked for stays.
    void Reset(int nSteps, bool bCancellable);
    bool IsCancelled() const { return m_bCancelled; }

    QProgressBar* GetProgressBar() const { return m_pwBar; }
    QLabel* GetLabel() const { return m_pwLabel; }
    // Null when the dialog cannot be cancelled.
    QPushButton* GetCancelButton() const { return m_pwCancel; }

public slots:
    void Cancel();

private:
    void AddCancelButton();
    void FitWidthToText();

    // Room beside the text, so that it never touches the edges.
    static const int kTextSlack = 8;

    QLabel* m_pwLabel;
    QProgressBar* m_pwBar;
    QPushButton* m_pwCancel = nullptr;
    bool m_bBusy;
    bool m_bCancelled = false;
};

#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// The message boxes of a program's window and the end of the process after
// a fatal error, in one replaceable object, so that tests and batch jobs
// answer without a box. This one shows modal boxes and ends the process
// with std::exit; tests replace it with one that records.
class CMessageBoxService
{
public:
    struct SMessage
    {
        QMessageBox::Icon eIcon = QMessageBox::Information;
        QString strTitle;
        QString strText;
        // Shown behind the box's "Show Details..." button when not empty.
        QString strDetails;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        // Below the text when not empty.
        QString strInformative;
    };

    virtual ~CMessageBoxService();

    // The button that closed the box (Escape gives the escape button).
    virtual QMessageBox::StandardButton Show(QWidget* pParent, const SMessage& message);
    // Ends the process with the code; does not return.
    virtual void Exit(int nCode);
};

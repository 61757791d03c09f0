#pragma once

#include <QDialog>
#include <QIcon>

// A modal dialog over a generated form: the form's widgets are the
// dialog's public members. Built on the caller's stack, run, read after an
// accepted run and dropped.
template <class Form>
class InputDialog : public QDialog, public Form
{
public:
    explicit InputDialog(QWidget* pParent)
        : QDialog(pParent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
    {
        Form::setupUi(this);
        setWindowIcon(QIcon(":/APP_ICON"));
    }
};

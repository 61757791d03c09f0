#pragma once

#include <QDialog>
#include <QIcon>

// A dialog that is also its form: TForm::Setup(QDialog*) builds the
// controls into the dialog. Title bar and system menu only; the
// application's icon.
template <class TForm>
class InputDialog : public QDialog, public TForm
{
public:
    explicit InputDialog(QWidget* pParent = nullptr)
        : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
    {
        setWindowIcon(QIcon(":/APP_ICON"));
        TForm::Setup(this);
    }
};

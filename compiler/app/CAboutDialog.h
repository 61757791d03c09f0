#pragma once

#include <QDialog>

// "About Verdaxion Compiler": the program's name, version and notices
// above a Close button.
class CAboutDialog : public QDialog
{
public:
    explicit CAboutDialog(QWidget* pParent = nullptr);
};

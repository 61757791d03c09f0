#pragma once

class QDialog;
class QDialogButtonBox;
class QLabel;
class QTextBrowser;

// The About box: version, build, product notes and the notices of the
// open-source components in this build.
class Ui_AboutDialog
{
public:
    void setupUi(QDialog* pDialog);

    QLabel* m_pwVersionLabel = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* m_pwBuildInfo = nullptr;
    QTextBrowser* textBrowser = nullptr;
    QTextBrowser* textBrowser_2 = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};

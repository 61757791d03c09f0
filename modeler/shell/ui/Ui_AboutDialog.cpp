#include "shell/ui/Ui_AboutDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace
{
// Takes a copy of the label's own font and changes only size and weight, so the family still
// follows the application. The copy has to be set back, since editing it does not touch the label.
QLabel* MakeLabel(QDialog* pDialog, const char* pName, int nPoints, bool bBold)
{
    auto* pLabel = new QLabel(pDialog);
    pLabel->setObjectName(pName);
    QFont font = pLabel->font();
    font.setPointSize(nPoints);
    font.setBold(bBold);
    pLabel->setFont(font);
    return pLabel;
}

// The external-links switch makes a click open the address through the desktop; without it the
// browser would try to load the page in its own small view.
QTextBrowser* MakeBrowser(QDialog* pDialog, const char* pName, const QString& strHtml)
{
    auto* pBrowser = new QTextBrowser(pDialog);
    pBrowser->setObjectName(pName);
    pBrowser->setOpenExternalLinks(true);
    pBrowser->setHtml(strHtml);
    return pBrowser;
}

// The components this build links, with where their licences live.
const char* const kNotices =
    "<p><b>Open-source components</b></p>"
    "<p><b>Qt 6</b> &mdash; GNU LGPL version 3. <a href=\"https://www.qt.io/licensing/\">qt.io/licensing</a></p>"
    "<p><b>OpenSubdiv</b> &mdash; Modified Apache 2.0 License. "
    "<a href=\"https://graphics.pixar.com/opensubdiv/\">graphics.pixar.com/opensubdiv</a></p>"
    "<p><b>Open Asset Import Library (assimp)</b> &mdash; BSD 3-clause. <a "
    "href=\"https://github.com/assimp/assimp\">github.com/assimp/assimp</a></p>"
    "<p><b>GLEW</b> &mdash; Modified BSD, Mesa and Khronos licences. <a "
    "href=\"https://glew.sourceforge.net/\">glew.sourceforge.net</a></p>"
    "<p><b>zlib</b> &mdash; zlib licence, Jean-loup Gailly and Mark Adler. <a "
    "href=\"https://zlib.net/\">zlib.net</a></p>"
    "<p><b>pugixml</b> &mdash; MIT licence, Arseny Kapoulkine. <a href=\"https://pugixml.org/\">pugixml.org</a></p>"
    "<p><b>NVIDIA Texture Tools</b> &mdash; MIT licence. <a "
    "href=\"https://github.com/castano/nvidia-texture-tools\">github.com/castano/nvidia-texture-tools</a></p>"
    "<p><b>GLU tesselator (SGI Free Software License B 2.0)</b></p>";
} // namespace

void Ui_AboutDialog::setupUi(QDialog* pDialog)
{
    pDialog->setObjectName("AboutDialog");
    pDialog->resize(417, 539);
    pDialog->setWindowTitle(QDialog::tr("About Verdaxion Modeler"));
    auto* pLayout = new QVBoxLayout(pDialog);

    // This is the only bold label and the largest, at 9 points against 7 for the two below it.
    m_pwVersionLabel = MakeLabel(pDialog, "m_pwVersionLabel", 9, true);
    label_3 = MakeLabel(pDialog, "label_3", 7, false);
    label_3->setText(QDialog::tr("This program is protected by copyright law and international treaties."));
    m_pwBuildInfo = MakeLabel(pDialog, "m_pwBuildInfo", 7, false);

    textBrowser = MakeBrowser(pDialog, "textBrowser",
                              QDialog::tr("<p><b>Verdaxion Modeler</b></p>"
                                          "<p>Models trees and plants and prepares them for real-time engines "
                                          "through the Verdaxion Compiler.</p>"
                                          "<p>Unauthorized reproduction or distribution of this program, or any "
                                          "portion of it, may result in civil and criminal penalties.</p>"));
    textBrowser->setFrameShape(QFrame::StyledPanel);
    textBrowser->setLineWidth(1);
    // The notices are read as Latin-1, so the constant must stay within that set; its dashes are
    // written as HTML entities for this reason.
    textBrowser_2 = MakeBrowser(pDialog, "textBrowser_2", QString::fromLatin1(kNotices));
    // A fixed height keeps the notices at 130 pixels, so height gained by enlarging the dialog can
    // go to the product text above.
    textBrowser_2->setFixedHeight(130);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, pDialog);
    buttonBox->setObjectName("buttonBox");
    // The list order is the order from top to bottom. Adding a widget to the layout does not
    // change its parent, as each was already created under the dialog.
    for (QWidget* pWidget : std::initializer_list<QWidget*>{m_pwVersionLabel, label_3, m_pwBuildInfo, textBrowser,
                                                            textBrowser_2, buttonBox})
        pLayout->addWidget(pWidget);
    // Close carries the reject role in a button box, so pressing it ends the dialog through
    // reject().
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, pDialog, &QDialog::reject);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, pDialog, &QDialog::accept);
}

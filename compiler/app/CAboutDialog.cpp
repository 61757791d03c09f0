#include "app/CAboutDialog.h"

#include "AppDataPath.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

// Qt::CustomizeWindowHint switches off the default title bar hints, so only the title and the
// system menu are asked for.
CAboutDialog::CAboutDialog(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("AboutDialog"));
    resize(417, 478);
    setWindowTitle(tr("About Verdaxion Compiler"));
    setWindowIcon(QIcon(AppDataPath(QStringLiteral("app.ico"))));
    auto* pOuter = new QVBoxLayout(this);
    pOuter->setObjectName(QStringLiteral("verticalLayout_2"));
    // Made without a parent; addLayout below hands it to the outer layout, which then owns it.
    auto* pInner = new QVBoxLayout();
    pInner->setObjectName(QStringLiteral("verticalLayout"));
    pOuter->addLayout(pInner);
    auto* pTitle = new QLabel(tr("<b>Verdaxion&reg; v7.0.1 Compiler Orvane</b>"), this);
    pTitle->setObjectName(QStringLiteral("label_2"));
    pInner->addWidget(pTitle);
    // Rich text: as plain text the entity showed literally.
    auto* pCopyright = new QLabel(tr("Copyright &copy; Tamrel, Inc. All rights reserved."), this);
    pCopyright->setTextFormat(Qt::RichText);
    pCopyright->setObjectName(QStringLiteral("label_3"));
    pInner->addWidget(pCopyright);
    auto* pNotices = new QTextBrowser(this);
    pNotices->setObjectName(QStringLiteral("textBrowser"));
    pNotices->setPlainText(tr("Compiles tree models into atlases, billboards and run-time files for real-time "
                              "engines."));
    pInner->addWidget(pNotices);
    auto* pLicences = new QTextBrowser(this);
    pLicences->setObjectName(QStringLiteral("textBrowser_2"));
    pLicences->setPlainText(tr("Built with Qt, licensed under the GNU LGPL version 3."));
    pInner->addWidget(pLicences);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, this);
    pButtons->setObjectName(QStringLiteral("buttonBox"));
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Close carries the reject role, so pressing it arrives here and exec() returns
    // QDialog::Rejected.
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pOuter->addWidget(pButtons);
}

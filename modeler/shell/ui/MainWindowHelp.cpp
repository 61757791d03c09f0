// The online help and the web links, opened in the system's browser.
#include "shell/ui/MainWindow.h"

#include "document/TreeDocument.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "shell/HelpLinks.h"
#include "wind/CFan.h"
#include "ZelLight.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>

namespace
{
QString Address(const std::string& strAddress)
{
    return QString::fromStdString(strAddress);
}

// The wiki page of an object: by its class, else by its type name.
std::string HelpPageOf(ZelPropertyContainer* pObject)
{
    if (dynamic_cast<CCollisionObject*>(pObject) != nullptr)
        return "collision_object";
    if (dynamic_cast<CForceObject*>(pObject) != nullptr)
        return "force_object";
    if (dynamic_cast<CTreeDocument*>(pObject) != nullptr)
        return "tree_window";
    if (dynamic_cast<CFan*>(pObject) != nullptr)
        return "fan";
    if (dynamic_cast<ZelLight*>(pObject) != nullptr)
        return "light";
    return CHelpLinks::GeneratorPage(pObject->GetTypeName());
}
} // namespace

void MainWindow::OpenUrl(const QString& strAddress)
{
    const QUrl url(strAddress, QUrl::TolerantMode);
    if (m_fnUrlOpener)
        m_fnUrlOpener(url);
    else
        QDesktopServices::openUrl(url);
}

void MainWindow::OpenHelpPage(const QString& strKey)
{
    OpenUrl(Address(CHelpLinks::Page(strKey.toStdString())));
}

void MainWindow::ShowPropertyHelp(ZelPropertyContainer* pContainer, const QString& strLabel)
{
    if (pContainer == nullptr)
        return;
    OpenUrl(Address(CHelpLinks::PropertyGroup(HelpPageOf(pContainer), strLabel.toStdString())));
}

void MainWindow::Help()
{
    OpenUrl(Address(CHelpLinks::Help()));
}

void MainWindow::SearchHelp()
{
    if (m_pSearchField == nullptr)
        return;
    const QString strText = m_pSearchField->text();
    m_pSearchField->clear();
    OpenUrl(Address(CHelpLinks::Search(strText.toStdString())));
}

void MainWindow::SlotWebSite()
{
    OpenUrl(Address(CHelpLinks::WebSite()));
}

void MainWindow::SlotOrvaneModelingIssues()
{
    OpenUrl(Address(CHelpLinks::ModelingForum()));
}

void MainWindow::SlotOrvaneIssues()
{
    OpenUrl(Address(CHelpLinks::EngineQuestions()));
}

void MainWindow::SlotShopForTrees()
{
    OpenUrl(Address(CHelpLinks::ModelStore()));
}

void MainWindow::SlotVideoTutorials()
{
    OpenUrl(Address(CHelpLinks::VideoTutorials()));
}

void MainWindow::SlotYouTube()
{
    OpenUrl(Address(CHelpLinks::VideoChannel()));
}

void MainWindow::SlotTwitter()
{
    OpenUrl(Address(CHelpLinks::Twitter()));
}

void MainWindow::SlotFacebook()
{
    OpenUrl(Address(CHelpLinks::Facebook()));
}

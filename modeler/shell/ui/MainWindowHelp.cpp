// The online help and the web links, opened in the system's browser.
#include "shell/ui/MainWindow.h"

#include "HostConsole.h"
#include "ZelPropertyContainer.h"
#include "shell/HelpLinks.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>

#include <string>
#include <utility>

namespace
{
QString Address(const std::string& strAddress)
{
    // The bytes are taken as UTF-8, the encoding toStdString wrote for the key, label or search
    // text, so characters beyond ASCII survive the round trip.
    return QString::fromStdString(strAddress);
}

// The wiki page of an object by its type name: the scene objects have pages
// of their own, every other object is a generator's.
std::string HelpPageOf(const ZelPropertyContainer* pObject)
{
    // Built once, on the first call. A type name has to match an entry exactly, case included:
    // "Force" gives "force_object", while "force" would go on to the generator pages.
    static const std::pair<const char*, const char*> kScenePages[] = {
        {"Collision", "collision_object"}, {"Force", "force_object"}, {"TreeDocument", "tree_window"},
        {"Fan", "fan"},                    {"Light", "light"},
    };
    // The object is used unchecked, so the caller must rule out null first, as ShowPropertyHelp
    // does.
    const std::string strType = pObject->GetTypeName();
    for (const auto& page : kScenePages)
        if (strType == page.first)
            return page.second;
    return CHelpLinks::GeneratorPage(strType);
}
} // namespace

void MainWindow::OpenUrl(const QString& strAddress)
{
    // Tolerant parsing mends small slips in an address, such as a raw space, instead of rejecting
    // the whole link.
    const QUrl url(strAddress, QUrl::TolerantMode);
    // An opener that has been set replaces the desktop's browser call entirely, and its result
    // decides on the warning below in the same way.
    const bool bOpened = m_fnUrlOpener ? m_fnUrlOpener(url) : QDesktopServices::openUrl(url);
    // Without a browser the click would otherwise do nothing at all.
    if (!bOpened)
        ZelPrintf(this, "<warning>The web page [%s] could not be opened: no web browser answered.\n",
                  url.toString().toUtf8().constData());
}

void MainWindow::OpenHelpPage(const QString& strKey)
{
    OpenUrl(Address(CHelpLinks::Page(strKey.toStdString())));
}

void MainWindow::ShowPropertyHelp(ZelPropertyContainer* pContainer, const QString& strLabel)
{
    if (pContainer == nullptr)
        return;
    // The object's type picks the page and the label picks the group on it: a "Light" object leads
    // to the group's place on "light".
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
    // The text has to be copied before the field is cleared. An empty field is not filtered out:
    // it still opens the search address, with an empty query.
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

// The online help and the web links, opened in the system's browser.
#include "shell/ui/CMainWindowHelp.h"

#include "HostConsole.h"
#include "ZelPropertyContainer.h"
#include "shell/HelpLinks.h"
#include "shell/ui/Ui_MainWindowMenus.h"

#include <QAction>
#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>

#include <string>
#include <utility>

namespace
{
// Turns a CHelpLinks address into Qt's string type; fromStdString reads the bytes as UTF-8.
QString Address(const std::string& strAddress)
{
    return QString::fromStdString(strAddress);
}

// The wiki page of an object by its type name: the scene objects have pages
// of their own, every other object is a generator's.
std::string HelpPageOf(const ZelPropertyContainer* pObject)
{
    // Pairs a type name with its wiki page; built once, on the first call.
    static const std::pair<const char*, const char*> kScenePages[] = {
        {"Collision", "collision_object"}, {"Force", "force_object"}, {"TreeDocument", "tree_window"},
        {"Fan", "fan"},                    {"Light", "light"},
    };
    // The comparison is exact and case-sensitive: "TreeDocument" gives "tree_window", while a name
    // not in the table falls through to GeneratorPage. The object must not be null, which
    // ShowPropertyHelp checks first.
    const std::string strType = pObject->GetTypeName();
    for (const auto& page : kScenePages)
        if (strType == page.first)
            return page.second;
    return CHelpLinks::GeneratorPage(strType);
}
} // namespace

// The console is kept by reference for OpenUrl's warning, so it has to outlive this object.
CMainWindowHelp::CMainWindowHelp(HostConsole& console, QObject* pParent) : QObject(pParent), m_console(console)
{
}

void CMainWindowHelp::SetSearchField(QLineEdit* pField)
{
    // SearchHelp reads the text through this pointer, because returnPressed carries no text of its
    // own.
    m_pSearchField = pField;
    connect(m_pSearchField, &QLineEdit::returnPressed, this, &CMainWindowHelp::SearchHelp);
}

void CMainWindowHelp::ConnectActions(Ui_MainWindowMenus& menus)
{
    // Each entry leads to a slot that asks CHelpLinks for one address and hands it to OpenUrl, so
    // a failure is reported the same way for all of them.
    connect(menus.actionFollow_us_on_Twitter, &QAction::triggered, this, &CMainWindowHelp::SlotTwitter);
    connect(menus.actionYouTube_channel, &QAction::triggered, this, &CMainWindowHelp::SlotYouTube);
    connect(menus.actionWeb_site, &QAction::triggered, this, &CMainWindowHelp::SlotWebSite);
    connect(menus.actionFacebook, &QAction::triggered, this, &CMainWindowHelp::SlotFacebook);
    connect(menus.actionUser_manual, &QAction::triggered, this, &CMainWindowHelp::Help);
    connect(menus.actionVideo_tutorials, &QAction::triggered, this, &CMainWindowHelp::SlotVideoTutorials);
    // Two menu entries lead to the same store page, hence the two connections to one slot.
    connect(menus.actionShop_for_tree_models, &QAction::triggered, this, &CMainWindowHelp::SlotShopForTrees);
    connect(menus.actionShop_for_tree_models_2, &QAction::triggered, this, &CMainWindowHelp::SlotShopForTrees);
    connect(menus.actionSupport_for_Orvane_integration_issues, &QAction::triggered, this,
            &CMainWindowHelp::SlotOrvaneIssues);
    connect(menus.actionSupport_for_modeling_issues, &QAction::triggered, this,
            &CMainWindowHelp::SlotOrvaneModelingIssues);
}

void CMainWindowHelp::OpenUrl(const QString& strAddress)
{
    // Tolerant parsing lets Qt repair small mistakes in the address, such as an unencoded space,
    // instead of rejecting it.
    const QUrl url(strAddress, QUrl::TolerantMode);
    // An empty std::function means that no opener was set, and the desktop's own handler is used.
    const bool bOpened = m_fnUrlOpener ? m_fnUrlOpener(url) : QDesktopServices::openUrl(url);
    // Without a browser the click would otherwise do nothing at all.
    if (!bOpened)
        ZelPrintf(&m_console, "<warning>The web page [%s] could not be opened: no web browser answered.\n",
                  url.toString().toUtf8().constData());
}

void CMainWindowHelp::OpenHelpPage(const QString& strKey)
{
    OpenUrl(Address(CHelpLinks::Page(strKey.toStdString())));
}

void CMainWindowHelp::ShowPropertyHelp(ZelPropertyContainer* pContainer, const QString& strLabel)
{
    // There is no type name to look up without an object, so nothing is opened.
    if (pContainer == nullptr)
        return;
    // The object picks the page and the label picks the place on it: a "Light" object with the
    // label "Color" passes "light" and "Color" to PropertyGroup.
    OpenUrl(Address(CHelpLinks::PropertyGroup(HelpPageOf(pContainer), strLabel.toStdString())));
}

void CMainWindowHelp::Help()
{
    OpenUrl(Address(CHelpLinks::Help()));
}

void CMainWindowHelp::SearchHelp()
{
    // The slot can be called before SetSearchField has supplied a field.
    if (m_pSearchField == nullptr)
        return;
    // The text is copied before the field is cleared; the other way round the search would always
    // be empty. Empty input is not filtered out and still opens the address that Search returns
    // for it.
    const QString strText = m_pSearchField->text();
    m_pSearchField->clear();
    OpenUrl(Address(CHelpLinks::Search(strText.toStdString())));
}

void CMainWindowHelp::SlotWebSite()
{
    OpenUrl(Address(CHelpLinks::WebSite()));
}

void CMainWindowHelp::SlotOrvaneModelingIssues()
{
    // Modeling questions go to the forum, while SlotOrvaneIssues uses the separate EngineQuestions
    // address.
    OpenUrl(Address(CHelpLinks::ModelingForum()));
}

void CMainWindowHelp::SlotOrvaneIssues()
{
    OpenUrl(Address(CHelpLinks::EngineQuestions()));
}

void CMainWindowHelp::SlotShopForTrees()
{
    OpenUrl(Address(CHelpLinks::ModelStore()));
}

void CMainWindowHelp::SlotVideoTutorials()
{
    OpenUrl(Address(CHelpLinks::VideoTutorials()));
}

void CMainWindowHelp::SlotYouTube()
{
    OpenUrl(Address(CHelpLinks::VideoChannel()));
}

void CMainWindowHelp::SlotTwitter()
{
    OpenUrl(Address(CHelpLinks::Twitter()));
}

void CMainWindowHelp::SlotFacebook()
{
    OpenUrl(Address(CHelpLinks::Facebook()));
}

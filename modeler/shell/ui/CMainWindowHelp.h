#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

class HostConsole;
class QLineEdit;
class QUrl;
class Ui_MainWindowMenus;
class ZelPropertyContainer;

// The Modeler's online help and web links, opened in the system's browser:
// the Help menu's entries, the menu row's help search and the property
// bar's help pages.
class CMainWindowHelp : public QObject
{
    Q_OBJECT

public:
    // Reports an address nothing opens on the console.
    CMainWindowHelp(HostConsole& console, QObject* pParent);

    // Opens the address in the browser, through the opener when one is set
    // (tests); an address nothing opens is reported in the Output.
    void OpenUrl(const QString& strAddress);
    // An opener answers whether the address was opened; one that answers
    // nothing counts as opening every address.
    template <typename Opener>
    void SetUrlOpener(Opener fnOpener)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Opener&, const QUrl&>>)
            m_fnUrlOpener = [fnOpener](const QUrl& url) mutable {
                fnOpener(url);
                return true;
            };
        else
            m_fnUrlOpener = std::move(fnOpener);
    }
    // The wiki page of the key (the property bar's simple-mode buttons).
    void OpenHelpPage(const QString& strKey);
    // The wiki page of the object's kind at the group's anchor.
    void ShowPropertyHelp(ZelPropertyContainer* pContainer, const QString& strLabel);

    // The field whose Return searches the help; null until set.
    void SetSearchField(QLineEdit* pField);
    QLineEdit* GetSearchField() const { return m_pSearchField; }
    // The Help menu's web entries.
    void ConnectActions(Ui_MainWindowMenus& menus);

public Q_SLOTS:
    void Help();
    // The search field's text, then the field is emptied.
    void SearchHelp();
    void SlotWebSite();
    void SlotOrvaneModelingIssues();
    void SlotOrvaneIssues();
    void SlotShopForTrees();
    void SlotVideoTutorials();
    void SlotYouTube();
    void SlotTwitter();
    void SlotFacebook();

private:
    HostConsole& m_console;
    QLineEdit* m_pSearchField = nullptr;
    std::function<bool(const QUrl&)> m_fnUrlOpener;
};

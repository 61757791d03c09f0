#pragma once

// Answers the next popup menu a widget opens. A context menu's exec() runs
// its own event loop, so a test cannot reach it after the click that opens
// it: arm a choice first, then send the click. The choice records the
// menu's entries and picks the named one as a user would (the entry made
// current, then Return), or closes the menu when no entry is named.
// Header-only: it needs Qt Widgets, which only the widget test programs link.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

struct PopupMenuEntry
{
    QString strText;
    bool bCheckable = false;
    bool bChecked = false;
    bool bEnabled = true;
};

class PopupMenuChoice
{
public:
    // strChoose: the text of the entry to pick; empty closes the menu.
    explicit PopupMenuChoice(QString strChoose) : m_pState(std::make_shared<State>())
    {
        m_pState->strChoose = std::move(strChoose);
        Poll(m_pState, 0);
    }

    bool WasShown() const { return m_pState->bShown; }
    bool WasChosen() const { return m_pState->bChosen; }
    const std::vector<PopupMenuEntry>& GetEntries() const { return m_pState->vEntries; }

private:
    struct State
    {
        QString strChoose;
        bool bShown = false;
        bool bChosen = false;
        std::vector<PopupMenuEntry> vEntries;
    };

    // Looks for the popup every 10 ms for two seconds; the state is shared
    // so a timer still pending after the choice went out of scope is harmless.
    static void Poll(const std::shared_ptr<State>& pState, int nTries)
    {
        QTimer::singleShot(10, [pState, nTries]() {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (pMenu == nullptr)
            {
                if (nTries < 200 && !pState->bShown)
                    Poll(pState, nTries + 1);
                return;
            }
            pState->bShown = true;
            QAction* pChosen = nullptr;
            for (QAction* pAction : pMenu->actions())
            {
                if (pAction->isSeparator())
                    continue;
                pState->vEntries.push_back({pAction->text(), pAction->isCheckable(), pAction->isChecked(), pAction->isEnabled()});
                if (!pState->strChoose.isEmpty() && pAction->text() == pState->strChoose)
                    pChosen = pAction;
            }
            if (pChosen == nullptr || !pChosen->isEnabled())
            {
                pMenu->close();
                return;
            }
            pMenu->setActiveAction(pChosen);
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(pMenu, &key);
            pState->bChosen = true;
        });
    }

    std::shared_ptr<State> m_pState;
};

#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class QAction;
class QMenu;
class QObject;

// The tree window's entries and buttons name the slot they call by its
// signature; the router finds which of the window's role objects has it.
class CTreeWindowSlotRouter
{
public:
    void AddReceiver(QObject* pReceiver);
    // Null when no receiver has the slot (a normalized or plain signature).
    QObject* FindReceiver(const char* pSignature) const;
    // Connects the sender's signal (a SIGNAL() string) to the slot; false,
    // and one line saying so, when no receiver has it.
    bool Connect(QObject* pSender, const char* pSignal, const char* pSignature) const;

    // A menu entry calling the slot; a toggled (bool) slot gets the checked state.
    void ConnectEntry(QAction* pAction, const char* pSignature) const;
    QAction* AddEntry(QMenu* pMenu, const QString& strText, const char* pSignature) const;
    QAction* AddValueEntry(QMenu* pMenu, const QString& strText, const char* pSignature, const QVariant& value,
                           bool bCheckable, bool bChecked) const;

    // Calls a slot by name; false when no receiver has it.
    bool Invoke(const char* pName) const;
    bool Invoke(const char* pName, bool bArgument) const;

private:
    std::vector<QObject*> m_vReceivers; // not owned
};

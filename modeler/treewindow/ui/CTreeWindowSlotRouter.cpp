/*
 * Finds which registered object has a slot of a given signature, then connects a sender to it or
 * calls it at once. Lookups go through FindReceiver, which walks the list filled by AddReceiver,
 * so receivers must be added before entries are connected. The menu helpers all end in
 * ConnectEntry. A missing slot is reported on stderr and leaves the entry in place without an
 * action.
 */
#include "treewindow/ui/CTreeWindowSlotRouter.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QObject>

#include <cstdio>
#include <string>

void CTreeWindowSlotRouter::AddReceiver(QObject* pReceiver)
{
    // The pointer is kept as it is, so the object must outlive every lookup made here.
    m_vReceivers.push_back(pReceiver);
}

QObject* CTreeWindowSlotRouter::FindReceiver(const char* pSignature) const
{
    const QByteArray normalized = QMetaObject::normalizedSignature(pSignature);
    for (QObject* pReceiver : m_vReceivers)
    {
        // Inherited slots count too. When two receivers have the same slot, the one added first
        // gets it.
        if (pReceiver->metaObject()->indexOfSlot(normalized.constData()) >= 0)
            return pReceiver;
    }
    return nullptr;
}

bool CTreeWindowSlotRouter::Connect(QObject* pSender, const char* pSignal, const char* pSignature) const
{
    const QByteArray normalized = QMetaObject::normalizedSignature(pSignature);
    QObject* pReceiver = FindReceiver(normalized.constData());
    if (pReceiver == nullptr)
    {
        std::fprintf(stderr, "Tree window: no slot %s yet\n", normalized.constData());
        return false;
    }
    // Qt's string-based connect expects the code digit that the SLOT() macro would put in front of
    // the signature.
    const QByteArray member = QByteArray::number(QSLOT_CODE) + normalized;
    return static_cast<bool>(QObject::connect(pSender, pSignal, pReceiver, member.constData()));
}

void CTreeWindowSlotRouter::ConnectEntry(QAction* pAction, const char* pSignature) const
{
    // The receiving slot reads the entry's data from sender(); tests read
    // which slot an entry calls from this property.
    pAction->setProperty("windowSlot", QString::fromLatin1(pSignature));
    const QByteArray normalized = QMetaObject::normalizedSignature(pSignature);
    if (FindReceiver(normalized.constData()) == nullptr)
    {
        std::fprintf(stderr, "Tree window: no slot %s yet; the entry \"%s\" does nothing\n", normalized.constData(),
                     pAction->text().toLocal8Bit().constData());
        return;
    }
    // Only a slot taking a bool is given the checked state; others need the signal without an
    // argument to match.
    Connect(pAction, normalized.contains("(bool)") ? SIGNAL(triggered(bool)) : SIGNAL(triggered()),
            normalized.constData());
}

QAction* CTreeWindowSlotRouter::AddEntry(QMenu* pMenu, const QString& strText, const char* pSignature) const
{
    QAction* pAction = pMenu->addAction(strText);
    ConnectEntry(pAction, pSignature);
    return pAction;
}

QAction* CTreeWindowSlotRouter::AddValueEntry(QMenu* pMenu, const QString& strText, const char* pSignature,
                                              const QVariant& value, bool bCheckable, bool bChecked) const
{
    QAction* pAction = AddEntry(pMenu, strText, pSignature);
    pAction->setData(value);
    pAction->setCheckable(bCheckable);
    // setChecked does not emit triggered, so building a menu does not call the slot.
    pAction->setChecked(bCheckable && bChecked);
    return pAction;
}

bool CTreeWindowSlotRouter::Invoke(const char* pName) const
{
    QObject* pReceiver = FindReceiver((std::string(pName) + "()").c_str());
    if (pReceiver == nullptr)
    {
        std::fprintf(stderr, "Tree window: no slot %s() yet\n", pName);
        return false;
    }
    // The lookup needs the signature with parentheses, invokeMethod the bare name. The direct
    // connection runs the slot before this returns.
    return QMetaObject::invokeMethod(pReceiver, pName, Qt::DirectConnection);
}

bool CTreeWindowSlotRouter::Invoke(const char* pName, bool bArgument) const
{
    QObject* pReceiver = FindReceiver((std::string(pName) + "(bool)").c_str());
    if (pReceiver == nullptr)
    {
        std::fprintf(stderr, "Tree window: no slot %s(bool) yet\n", pName);
        return false;
    }
    return QMetaObject::invokeMethod(pReceiver, pName, Qt::DirectConnection, Q_ARG(bool, bArgument));
}

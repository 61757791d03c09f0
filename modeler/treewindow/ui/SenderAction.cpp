/*
 * Reads the data of the QAction behind a signal; a null sender or one of another class counts as
 * no action.
 */
#include "treewindow/ui/SenderAction.h"

#include <QAction>
#include <QVariant>

namespace SenderAction
{
bool Data(const QObject* pSender, QVariant& data)
{
    const auto* pAction = qobject_cast<const QAction*>(pSender);
    if (pAction == nullptr)
        return false;
    data = pAction->data();
    return true;
}

bool BoolOr(const QObject* pSender, bool bDefault)
{
    QVariant data;
    // An action without data yields false, not bDefault: its invalid QVariant converts to false.
    return Data(pSender, data) ? data.toBool() : bDefault;
}
} // namespace SenderAction

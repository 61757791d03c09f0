#pragma once

class QObject;
class QVariant;

// What the QAction that sent a signal carries, for the slots that menu
// entries and direct calls share: an entry's data, a direct call's default.
namespace SenderAction
{
// False when no QAction sent the signal.
bool Data(const QObject* pSender, QVariant& data);
bool BoolOr(const QObject* pSender, bool bDefault);
} // namespace SenderAction

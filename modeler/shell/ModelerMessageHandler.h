#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

// The Modeler's Qt message handler, installed before anything else: a
// fatal message is written as "Fatal: <text>" to standard error and ends
// the process (abort); debug, information, warning and critical messages
// are dropped.
void ModelerMessageHandler(QtMsgType eType, const QMessageLogContext& context, const QString& strMessage);

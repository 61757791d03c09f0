/*
 * Ends the process on fatal Qt messages, flushing the text first because abort need not flush open
 * streams.
 */
#include "shell/ModelerMessageHandler.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

void ModelerMessageHandler(QtMsgType eType, const QMessageLogContext& context, const QString& strMessage)
{
    (void)context;
    if (eType != QtFatalMsg)
        return;
    std::fprintf(stderr, "Fatal: %s\n", strMessage.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

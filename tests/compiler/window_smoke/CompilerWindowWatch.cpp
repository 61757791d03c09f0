// The Compiler's program (its whole entry, CompilerMain) with a watcher
// that reports what the shown window holds and then closes it as a user
// would: once the main window is exposed, its title and console text go to
// standard output and a close event is posted to it. With
// COMPILER_WATCH_SCREENSHOT set, a picture of the window is saved there
// first.

#include "CConsoleView.h"
#include "app/CompilerMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace
{
void Watch()
{
    for (QWidget* pWidget : QApplication::topLevelWidgets())
    {
        if (pWidget->objectName() != QLatin1String("MainWindow") || pWidget->windowHandle() == nullptr ||
            !pWidget->windowHandle()->isExposed())
            continue;
        auto* pConsole = pWidget->findChild<CConsoleView*>(QStringLiteral("m_pwOutputText"));
        if (pConsole != nullptr)
            pConsole->UpdateConsole();
        const QString strConsole = pConsole != nullptr ? pConsole->toPlainText() : QString();
        if (const char* pShot = std::getenv("COMPILER_WATCH_SCREENSHOT"))
            pWidget->grab().save(QString::fromLocal8Bit(pShot));
        std::printf("title: %s\n", qPrintable(pWidget->windowTitle()));
        std::printf("console: %s\n", qPrintable(QString(strConsole).replace(QLatin1Char('\n'), QLatin1Char('|'))));
        std::fflush(stdout);
        // As the window system closes it: through its native window.
        QCoreApplication::postEvent(pWidget->windowHandle(), new QCloseEvent());
        return;
    }
    QTimer::singleShot(20, Watch);
}

void StartWatching()
{
    QTimer::singleShot(0, Watch);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartWatching)

int main(int nArgc, char** apArgv)
{
    return CompilerMain(nArgc, apArgv);
}

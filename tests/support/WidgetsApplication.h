#pragma once

#include <QApplication>

// The widgets application of the widget tests, on Qt's offscreen
// platform. Made at the first call and kept for the rest of the program.
inline void EnsureWidgetsApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    static int s_nArgc = 3;
    static char s_acProgram[] = "modeler_ui_tests";
    static char s_acPlatformSwitch[] = "-platform";
    static char s_acPlatform[] = "offscreen";
    static char* s_apArgv[] = {s_acProgram, s_acPlatformSwitch, s_acPlatform, nullptr};
    static QApplication* s_pApplication = new QApplication(s_nArgc, s_apArgv);
    (void)s_pApplication;
    QCoreApplication::setOrganizationName("Tamrel, Inc.");
    QCoreApplication::setApplicationName("VerdaxionModeler7");
}

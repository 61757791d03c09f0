#pragma once

#include <QApplication>

// The application object of the suite's GUI programs, in the shared look
// (CModelerStyle). Its organisation and application names select the
// program's persistent settings store; GL contexts of all windows share
// their objects, so that a render context made once serves every view.
class CApplication : public QApplication
{
public:
    static const char* const kOrganization;
    static const char* const kDomain;

    // nArgc must outlive the object (QApplication keeps a reference).
    CApplication(int& nArgc, char** apArgv, const char* pApplicationName);
};

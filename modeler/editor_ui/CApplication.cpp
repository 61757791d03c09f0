#include "CApplication.h"

#include "CModelerStyle.h"

const char* const CApplication::kOrganization = "Tamrel, Inc.";
const char* const CApplication::kDomain = "tamrel.com";

namespace
{
// Attributes Qt reads while the application object is built.
int& SetAttributesFirst(int& nArgc)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return nArgc;
}
} // namespace

CApplication::CApplication(int& nArgc, char** apArgv, const char* pApplicationName)
    : QApplication(SetAttributesFirst(nArgc), apArgv)
{
    // The application owns the style.
    setStyle(new CModelerStyle);
    setOrganizationName(QString::fromLatin1(kOrganization));
    setOrganizationDomain(QString::fromLatin1(kDomain));
    setApplicationName(QString::fromLatin1(pApplicationName));
}

/*
 * Builds the path by stepping from the application folder up to its sibling app_data.
 */
#include "AppDataPath.h"

#include "ZelSysApp.h"

QString AppDataPath(const QString& strRelative)
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    const QString strFolder = pApp != nullptr ? QString::fromStdString(pApp->GetAppDirectory()) : QString();
    return strFolder + "/../app_data/" + strRelative;
}

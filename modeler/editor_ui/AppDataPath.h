#pragma once

#include <QString>

// A file of the shipped app_data folder, found from the application folder;
// relative to the working folder while no application is registered.
QString AppDataPath(const QString& strRelative);

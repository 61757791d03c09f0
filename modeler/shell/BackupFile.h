#pragma once

#include <QString>

// The auto-save backup of a model file: "<folder>~<name without its
// extension>.vbk" beside it. A path whose file name begins with "~" is a
// backup, which a save treats like a model without a name.
class CBackupFile
{
public:
    // The backup of strModelPath; the extension is cut at the file name's
    // last '.', the folder part is kept as it is.
    static QString PathFor(const QString& strModelPath);
    // The text after the last '/' or '\'.
    static QString FileNameOf(const QString& strPath);
    // The file name begins with "~".
    static bool IsBackup(const QString& strPath);
    // The file name has the backup's full form "~<name>.vbk": only such a
    // file is ever deleted as a backup.
    static bool IsBackupName(const QString& strPath);
    // Deletes the backup of strModelPath when it exists; nothing for an
    // empty path.
    static void RemoveFor(const QString& strModelPath);
};

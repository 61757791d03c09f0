#pragma once

#include <string>

class QFile;
class QString;

// Path and file operations of the export run and the shader steps. Both '/'
// and '\' count as folder separators in the path texts.

// The path up to and including its last separator; empty when it has none.
QString     FolderOf(const QString& strPath);
// The part behind the last separator; the whole path when it has none.
QString     FileNameOf(const QString& strPath);
// The text before the last occurrence of c; the whole text when c does not occur.
QString     StripExtension(const QString& strText, char c);
// True when the path names an existing file or folder.
bool        FileExists(const QString& strPath);
// True when the folder exists or was created with all its missing parents.
bool        MakePath(const QString& strPath);
// True when the file was deleted.
bool        RemoveFile(const QString& strPath);
// False when the file is already at its end; otherwise the next line with
// its line feed (the last line also without one) in strLine.
bool        ReadTextLine(QFile& file, std::string& strLine);
// Deletes every file (not folder) of the folder whose name matches the
// wildcard ('*' and '?'). False for an empty folder or wildcard, a missing
// folder, or a deletion that failed; true also when nothing matched.
bool        EraseMatchingFiles(const QString& strFolder, const QString& strWildcard);

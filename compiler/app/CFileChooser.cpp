/*
 * Wraps the save and open dialogs with a folder memory per filter. Each Get function works out a
 * start path, passes it to its virtual Run function and, unless the answer is empty, stores the
 * chosen folder under the filter's key, where the next call with the same filter finds it. The
 * object caches no folder: the settings store is opened anew for each read and write.
 */
#include "app/CFileChooser.h"

#include "ZelStoredPath.h"
#include "preferences/CompilerSettingsStore.h"
#include "preferences/SCompilerPreferences.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace
{
// A save passes this as its default, so a filter with nothing stored is recognised and falls back
// to the documents folder.
const char* const kNone = "&&NONE&&";

QString DocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The existence check covers the default too: an open whose samples folder is missing also starts
// in the documents folder.
QString StoredFolder(const QString& strFilter, const QString& strDefault)
{
    const std::unique_ptr<QSettings> pStore = OpenCompilerSettingsStore();
    const QString strFolder = pStore->value(CFileChooser::FolderKey(strFilter), strDefault).toString();
    // A folder removed since keeps no dialog from opening somewhere sensible.
    if (strFolder == QLatin1String(kNone) || !QDir(strFolder).exists())
        return DocumentsFolder();
    return strFolder;
}

bool HasFolder(const QString& strPath)
{
    return !FolderFromPath(strPath.toStdString()).empty();
}

// An empty name gives the folder alone, so the dialog starts there with no file named; "/trees"
// and "oak" give "/trees/oak".
QString WithName(const QString& strFolder, const QString& strName)
{
    return strName.isEmpty() ? strFolder : strFolder + QLatin1Char('/') + strName;
}

QString ForwardSlashes(QString strPath)
{
    return strPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
}
} // namespace

CFileChooser::CFileChooser(const QString& strAppFolder) : m_strAppFolder(strAppFolder)
{
}

CFileChooser::~CFileChooser() = default;

QString CFileChooser::FolderKey(const QString& strFilter)
{
    // The filter's text is part of the key, so rewording or translating a filter starts a new
    // memory for it.
    return QStringLiteral("FilterDirectories/") + strFilter;
}

void CFileChooser::Remember(const QString& strFilter, const QString& strPath)
{
    // absolutePath() drops the file name: "/trees/oak.txt" stores "/trees". The temporary store is
    // destroyed at the end of the statement, and QSettings writes pending changes then.
    OpenCompilerSettingsStore()->setValue(FolderKey(strFilter), QFileInfo(strPath).absolutePath());
}

QString CFileChooser::OpenStart(const QString& strFilter, const QString& strDefaultName) const
{
    // Only the folder part is kept here, so an open does not preselect the file; a save passes its
    // full default path on.
    if (HasFolder(strDefaultName))
        return QString::fromStdString(FolderFromPath(strDefaultName.toStdString()));
    return WithName(StoredFolder(strFilter, m_strAppFolder + QStringLiteral("/../Samples/")), strDefaultName);
}

QString CFileChooser::GetSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                      const QString& strDefaultName)
{
    const QString strStart = HasFolder(strDefaultName)
                                 ? strDefaultName
                                 : WithName(StoredFolder(strFilter, QLatin1String(kNone)), strDefaultName);
    const QString strPath = RunSaveDialog(pParent, strCaption, strStart, strFilter);
    // Cancelling leaves the remembered folder as it was.
    if (!strPath.isEmpty())
        Remember(strFilter, strPath);
    return strPath;
}

QString CFileChooser::GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                      const QString& strDefaultName)
{
    const QString strPath = ForwardSlashes(RunOpenDialog(pParent, strCaption, OpenStart(strFilter, strDefaultName), strFilter));
    if (!strPath.isEmpty())
        Remember(strFilter, strPath);
    return strPath;
}

QStringList CFileChooser::GetOpenFileNames(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                           const QString& strDefaultName)
{
    QStringList paths = RunOpenFilesDialog(pParent, strCaption, OpenStart(strFilter, strDefaultName), strFilter);
    for (QString& strPath : paths)
        strPath = ForwardSlashes(strPath);
    if (!paths.isEmpty())
        Remember(strFilter, paths.front());
    return paths;
}

QString CFileChooser::RunSaveDialog(QWidget* pParent, const QString& strCaption, const QString& strStart,
                                    const QString& strFilter)
{
    return QFileDialog::getSaveFileName(pParent, strCaption, strStart, strFilter);
}

QString CFileChooser::RunOpenDialog(QWidget* pParent, const QString& strCaption, const QString& strStart,
                                    const QString& strFilter)
{
    return QFileDialog::getOpenFileName(pParent, strCaption, strStart, strFilter);
}

QStringList CFileChooser::RunOpenFilesDialog(QWidget* pParent, const QString& strCaption, const QString& strStart,
                                             const QString& strFilter)
{
    return QFileDialog::getOpenFileNames(pParent, strCaption, strStart, strFilter);
}

#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The Compiler's file choosers: each filter remembers the folder of its
// last choice in the Compiler's store ("FilterDirectories/" and the
// filter). Without one, or when that folder is gone, a save starts in the
// user's documents folder and an open in the samples beside the
// application. The dialogs themselves run in the Run functions, which tests
// replace to answer without a dialog.
class CFileChooser
{
public:
    explicit CFileChooser(const QString& strAppFolder);
    virtual ~CFileChooser();

    // A default name with a folder starts there (an open: in its folder);
    // a bare name is put into the remembered folder. Empty when cancelled.
    QString GetSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                            const QString& strDefaultName);
    QString GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                            const QString& strDefaultName);
    // Several files; the folder of the first is remembered.
    QStringList GetOpenFileNames(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                 const QString& strDefaultName);

    static QString FolderKey(const QString& strFilter);

protected:
    virtual QString RunSaveDialog(QWidget* pParent, const QString& strCaption, const QString& strStart,
                                  const QString& strFilter);
    virtual QString RunOpenDialog(QWidget* pParent, const QString& strCaption, const QString& strStart,
                                  const QString& strFilter);
    virtual QStringList RunOpenFilesDialog(QWidget* pParent, const QString& strCaption, const QString& strStart,
                                           const QString& strFilter);

private:
    QString OpenStart(const QString& strFilter, const QString& strDefaultName) const;
    static void Remember(const QString& strFilter, const QString& strPath);

    const QString m_strAppFolder;
};

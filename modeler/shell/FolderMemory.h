#pragma once

#include <QString>

class QSettings;

// The folder each kind of file dialog starts in, remembered per filter text
// under "FilterDirectories/<filter>" in the settings store. Filters that
// differ in any character keep separate folders.
class CFolderMemory
{
public:
    explicit CFolderMemory(QSettings& store) : m_store(store) {}

    static QString Key(const QString& strFilter);
    // The start path up to and including its last '/' or '\', else empty.
    static QString FolderPart(const QString& strStartPath);

    // A start path with a folder is kept whole (its file stays selected);
    // otherwise the remembered folder, else strDocuments, followed by "/"
    // and the bare file name when there is one.
    QString SaveDialogStart(const QString& strFilter, const QString& strStartPath,
                            const QString& strDocuments) const;
    // The folder part of a start path with a folder; otherwise the
    // remembered folder, else strSamples, followed by "/" and the bare file
    // name when there is one.
    QString OpenDialogStart(const QString& strFilter, const QString& strStartPath, const QString& strSamples) const;
    // The chosen file's absolute folder becomes the filter's; nothing for an
    // empty path (a cancelled dialog).
    void Remember(const QString& strFilter, const QString& strChosenPath);

private:
    QString StartIn(const QString& strFilter, const QString& strStartPath, const QString& strDefault) const;

    QSettings& m_store;
};

#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CTreeDocument;

// The command line's operations on the tree window opened last (the raw
// export and the property edits of a batch run). Without one they do
// nothing and answer false.
class CMainWindowCommandLine : public QObject
{
    Q_OBJECT

public:
    explicit CMainWindowCommandLine(std::function<CTreeDocument*()> fnLastOpened);

public Q_SLOTS:
    // A full compute, then leaf collision and culling; false when the
    // compute did not finish.
    bool ComputeCommandLineTree();
    // With bUseBinary, the raw LOD geometry file beside strRawFile (see
    // ExportRawLodFile); without, nothing is written. False when the file
    // was not written whole.
    bool ExportCommandLineTree(const QString& strRawFile, bool bUseBinary);
    bool ExportCommandLineTree(const QString& strRawFile) { return ExportCommandLineTree(strRawFile, false); }
    // -1: new seeds for every generator; any other value seeds the C
    // library's generator first, so one seed gives one tree.
    void RandomizeCommandLineTree(int nSeed);
    // A failure is reported on the error stream ("Unable to set property").
    void EditCommandLineTreeProperty(const QString& strGenerator, const QString& strProperty,
                                     const QString& strValue);

private:
    std::function<CTreeDocument*()> m_fnLastOpened;
};

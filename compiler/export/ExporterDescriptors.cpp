/*
 * Finds mesh exporters by reading XML descriptor files from a folder. Listing tries each *.vme
 * file, leaves out those that fail to read and sorts the rest, so a bad file costs only its own
 * entry. Lookup by name returns an index, which is good only until the list is changed or sorted
 * again.
 */
#include "export/ExporterDescriptors.h"

#include "ZelMasterXMLInterface.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

// Fills a local copy and hands it over at the end, so on false the caller's descriptor is
// unchanged.
bool ReadExporterDescriptor(const std::string& strPath, SExporterDescriptor& descriptor)
{
    ZelMasterXMLInterface xml;
    if (!xml.LoadFile(strPath.c_str()) || xml.GetTopName() != "VerdaxionMeshExporter")
        return false;
    xml.ToTop();
    SExporterDescriptor read;
    read.m_strName = xml.ReadString("Name", std::string());
    read.m_strExecutable = xml.ReadString("Executable", std::string());
    read.m_strFileFilter = xml.ReadString("FileFilter", std::string());
    read.m_strExtraArguments = xml.ReadString("ExtraArguments", std::string());
    read.m_nRank = xml.ReadInt("Rank", 0);
    // Extra arguments may be empty, and a missing rank counts as 0.
    if (read.m_strName.empty() || read.m_strExecutable.empty() || read.m_strFileFilter.empty())
        return false;
    descriptor = read;
    return true;
}

void SortExporterDescriptors(std::vector<SExporterDescriptor>& vDescriptors)
{
    // Stable, so equal rank and name keep their listing order.
    std::stable_sort(vDescriptors.begin(), vDescriptors.end(),
                     [](const SExporterDescriptor& a, const SExporterDescriptor& b) {
                         // Higher ranks come first, then names ascending: B with 5, A with 0 and C
                         // with 5 sort to B, C, A.
                         if (a.m_nRank != b.m_nRank)
                             return a.m_nRank > b.m_nRank;
                         return a.m_strName < b.m_strName;
                     });
}

std::vector<SExporterDescriptor> ListExporterDescriptors(const std::string& strFolder)
{
    std::vector<SExporterDescriptor> vDescriptors;
    const QDir folder(QString::fromStdString(strFolder));
    if (!folder.exists())
        return vDescriptors;
    const QStringList names = folder.entryList(QStringList(QStringLiteral("*.vme")), QDir::Files, QDir::Unsorted);
    for (const QString& strName : names)
    {
        SExporterDescriptor descriptor;
        if (ReadExporterDescriptor(folder.filePath(strName).toStdString(), descriptor))
            vDescriptors.push_back(descriptor);
    }
    SortExporterDescriptors(vDescriptors);
    return vDescriptors;
}

// The loop runs to the end, so the last of several equal names wins; -1 means none matched.
int FindExporterDescriptor(const std::vector<SExporterDescriptor>& vDescriptors, const std::string& strName)
{
    int nFound = -1;
    for (size_t i = 0; i < vDescriptors.size(); ++i)
    {
        if (vDescriptors[i].m_strName == strName)
            nFound = static_cast<int>(i);
    }
    return nFound;
}

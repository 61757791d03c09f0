/*
 * Checks how exporter descriptors are listed and looked up, and how exporter command lines are
 * built. The descriptor tests write small XML files into a temporary folder and list it; a lookup
 * then answers with a position in that list, or -1. The command tests compare the program path and
 * the argument vector, where each element is one argument whatever spaces it holds. The mesh
 * exporter test also creates program files, because its result depends on which of them exist.
 */
#include "ZelMasterXMLInterface.h"
#include "export/ExporterCommand.h"
#include "export/ExporterDescriptors.h"
#include "export/ProgramFileName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace
{
// A descriptor file; an empty value writes no element.
void WriteDescriptor(const QTemporaryDir& folder, const char* pFile, const char* pRoot, const std::string& strName,
                     const std::string& strFilter, int nRank, bool bCompress = false)
{
    ZelMasterXMLInterface xml;
    xml.New(pRoot);
    if (!strName.empty())
        xml.WriteString("Name", strName);
    // The executable is written even without a name, so a nameless descriptor lacks the name
    // alone.
    xml.WriteString("Executable", strName.empty() ? "tool" : strName + "_tool");
    if (!strFilter.empty())
        xml.WriteString("FileFilter", strFilter);
    xml.WriteString("ExtraArguments", "-a \"two words\"");
    xml.WriteInt("Rank", nRank);
    // A failed assertion returns from this helper only; the calling test is marked failed but runs
    // on.
    ASSERT_TRUE(xml.SaveFile(folder.filePath(pFile).toStdString().c_str(), bCompress));
}

std::vector<std::string> NamesOf(const std::vector<SExporterDescriptor>& vDescriptors)
{
    std::vector<std::string> vNames;
    for (const SExporterDescriptor& descriptor : vDescriptors)
        vNames.push_back(descriptor.m_strName);
    return vNames;
}

TEST(ExporterDescriptors, OnlyCompleteDescriptorsAreListedByRankThenName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WriteDescriptor(folder, "a.vme", "VerdaxionMeshExporter", "Low", "*.low", 5);
    // Saved with the compress flag, and expected in the list like the plain ones.
    WriteDescriptor(folder, "b.vme", "VerdaxionMeshExporter", "High", "*.high", 10, true);
    WriteDescriptor(folder, "c.vme", "VerdaxionMeshExporter", "Beta", "*.b", 5);
    WriteDescriptor(folder, "d.vme", "VerdaxionMeshExporter", "Alpha", "*.a", 5);
    // Left out: no file filter, no name, another root, not a descriptor file.
    WriteDescriptor(folder, "e.vme", "VerdaxionMeshExporter", "NoFilter", "", 99);
    // Rank 99 would put a wrongly accepted descriptor at the front of the list.
    WriteDescriptor(folder, "f.vme", "VerdaxionMeshExporter", "", "*.x", 99);
    WriteDescriptor(folder, "g.vme", "SomethingElse", "OtherRoot", "*.x", 99);
    WriteDescriptor(folder, "h.xml", "VerdaxionMeshExporter", "OtherExtension", "*.x", 99);
    QFile broken(folder.filePath("i.vme"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The elements are never closed; one broken file must not keep the others from being listed.
    broken.write("<VerdaxionMeshExporter><Name>Broken");
    broken.close();

    const std::vector<SExporterDescriptor> vDescriptors = ListExporterDescriptors(folder.path().toStdString());
    // Higher ranks come first: 10 leads, then the three of rank 5 by name, though they were
    // written as Low, Beta, Alpha.
    EXPECT_EQ(NamesOf(vDescriptors), (std::vector<std::string>{"High", "Alpha", "Beta", "Low"}));
    ASSERT_FALSE(vDescriptors.empty());
    EXPECT_EQ(vDescriptors[0].m_nRank, 10);
    EXPECT_EQ(vDescriptors[0].m_strExecutable, "High_tool");
    EXPECT_EQ(vDescriptors[0].m_strFileFilter, "*.high");

    EXPECT_EQ(FindExporterDescriptor(vDescriptors, "Beta"), 2);
    // A descriptor without a file filter is not found even by its name.
    EXPECT_EQ(FindExporterDescriptor(vDescriptors, "NoFilter"), -1);
    // The case of a name counts.
    EXPECT_EQ(FindExporterDescriptor(vDescriptors, "beta"), -1);
    EXPECT_TRUE(ListExporterDescriptors(folder.filePath("missing").toStdString()).empty());
}

TEST(ExporterDescriptors, OfTwoWithOneNameTheLastInOrderIsChosen)
{
    std::vector<SExporterDescriptor> vDescriptors(3);
    vDescriptors[0].m_strName = "Same";
    vDescriptors[0].m_strExecutable = "first";
    vDescriptors[1].m_strName = "Other";
    vDescriptors[2].m_strName = "Same";
    vDescriptors[2].m_strExecutable = "second";
    // Positions 0 and 2 both match, so a search from the front must not stop at its first match.
    EXPECT_EQ(FindExporterDescriptor(vDescriptors, "Same"), 2);
}

TEST(ExporterCommand, ProgramsAreFoundWithoutTheirWindowsSuffix)
{
    // The suffix goes only from the very end, in lower case, and when a name is left before it.
    const struct
    {
        const char* pIn;
        const char* pOut;
    } aCases[] = {{"VRT_7x_Exporter.exe", "VRT_7x_Exporter"}, {"tool", "tool"}, {".exe", ".exe"},
                  {"a.exe.txt", "a.exe.txt"}, {"tool.EXE", "tool.EXE"}};
    for (const auto& testCase : aCases)
        EXPECT_EQ(HostProgramFileName(testCase.pIn), testCase.pOut) << testCase.pIn;
}

TEST(ExporterCommand, TheUtilityGetsItsSwitchesAsWordsAndEveryRawFileWhole)
{
    const std::vector<std::string> vRaw = {"/out/My Atlas/tree one.xml", "/out/a\"b/t.xml"};
    const SExporterCommand command =
        BuildUtilityExporterCommand("/app", "-coordsys 2 -report 1 -wind ", true, vRaw);
    EXPECT_EQ(command.m_strProgram, "/app/VRT_7x_Exporter");
    // The space that ends the switches makes no empty argument, and the flag puts -dxtn between
    // the switches and the files.
    EXPECT_EQ(command.m_vArguments, (std::vector<std::string>{"-coordsys", "2", "-report", "1", "-wind", "-dxtn",
                                                              vRaw[0], vRaw[1]}));
    EXPECT_EQ(BuildUtilityExporterCommand("/app", "-wind ", false, {}).m_vArguments,
              (std::vector<std::string>{"-wind"}));
}

TEST(ExporterCommand, AMeshExporterInTheX64FolderWins)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SExporterDescriptor descriptor;
    descriptor.m_strExecutable = "mesh";
    descriptor.m_strExtraArguments = "-a \"two words\"";
    const std::string strFolder = folder.path().toStdString();
    const auto Touch = [&](const QString& strPath) {
        QFile file(strPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };

    // The first call must run before x64 exists, to show the fallback; the second finds both
    // files.
    Touch(folder.filePath("mesh"));
    SExporterCommand command = BuildMeshExporterCommand(strFolder, descriptor, {"/o/t.xml"});
    EXPECT_EQ(command.m_strProgram, strFolder + "/mesh");
    EXPECT_EQ(command.m_vArguments, (std::vector<std::string>{"-a", "two words", "/o/t.xml"}));

    ASSERT_TRUE(QDir(folder.path()).mkdir("x64"));
    Touch(folder.filePath("x64/mesh"));
    command = BuildMeshExporterCommand(strFolder, descriptor, {});
    EXPECT_EQ(command.m_strProgram, strFolder + "/x64/mesh");
}
} // namespace

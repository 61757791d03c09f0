// Runs a copy of the built VRT_7x_Exporter in a temporary application
// folder, with its own settings store, started from another folder.

#include "ExportRunFixture.h"
#include "ScratchSettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// The exit code stays -1 when the program does not start, runs out of time or crashes, so a check
// for 0 or 1 fails in those cases.
struct SRun
{
    int m_nExitCode = -1;
    std::string m_strOutput;
    std::string m_strErrors;
};

// Gives every test its own application folder, start folder and settings store. Keeping the first
// two apart shows which of them a relative name is resolved against.
class ExporterProgramTest : public testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on the program
    // copy, the templates and the three raw trees being in place.
    void SetUp() override
    {
        ASSERT_TRUE(m_appFolder.isValid());
        ASSERT_TRUE(m_startFolder.isValid());
        ASSERT_TRUE(m_store.IsValid());
        m_strProgram = QDir(m_appFolder.path()).filePath(QStringLiteral("VRT_7x_Exporter"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VRT_EXPORTER_PATH), m_strProgram));
        // The shader templates the program finds beside itself.
        const QDir templates = QFileInfo(QStringLiteral(VRT_EXPORTER_PATH)).dir().filePath(QStringLiteral("ShaderTemplates"));
        const QDir copies(QDir(m_appFolder.path()).filePath(QStringLiteral("ShaderTemplates")));
        // QFile::copy does not create folders, so the target folder has to exist before the loop
        // below copies into it.
        ASSERT_TRUE(copies.mkpath(QStringLiteral(".")));
        for (const QString& strName : templates.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(templates.filePath(strName), copies.filePath(strName)));
        // Raw trees that load, where the command lines' relative names lead.
        for (const char* pName : {"a.xml", "b.xml", "tree.xml"})
            ASSERT_TRUE(WriteTextFile(AppFile(pName), ExportRunTest::SmallRawTreeXml()));
    }

    std::string AppFile(const char* pName) const
    {
        return QDir(m_appFolder.path()).filePath(QString::fromLatin1(pName)).toStdString();
    }

    // Runs the program copy to its end and collects both output streams. The working folder is the
    // start folder, where a.xml, b.xml and tree.xml do not exist, so a run that loads them by
    // relative name must have looked in the application folder. If the program does not start
    // within 10 seconds or end within 60, the untouched defaults are returned: exit code -1 and
    // empty texts.
    SRun Run(const QStringList& arguments) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Qt looks for a user's settings below XDG_CONFIG_HOME on Linux, so the program reads the
        // test's store and the settings of whoever runs the tests have no influence. The rest of
        // the environment is passed on unchanged.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_store.Path());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_startFolder.path());
        process.start(m_strProgram, arguments);
        SRun run;
        if (!process.waitForStarted(10000) || !process.waitForFinished(60000))
            return run;
        // The exit code means something only after a normal exit, so a crash is reported as -1.
        run.m_nExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.m_strOutput = process.readAllStandardOutput().toStdString();
        run.m_strErrors = process.readAllStandardError().toStdString();
        return run;
    }

    // A file standing in for a platform's shader compiler in the application folder.
    QString MakeFakeCompiler(const QString& strName) const
    {
        // Opening for writing is enough to create the file, which stays empty. The check is an
        // EXPECT because ASSERT macros need a function that returns void.
        const QString strPath = QDir(m_appFolder.path()).filePath(strName);
        QFile file(strPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return strPath;
    }

    // Lists files and folders, hidden ones too, sorted by name, so that two listings can be
    // compared directly to show that a run created or removed nothing.
    static QStringList Entries(const QString& strFolder)
    {
        return QDir(strFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir m_appFolder;
    QTemporaryDir m_startFolder;
    CScratchSettingsStore m_store;
    QString m_strProgram;
};

// Both lines begin with the words that GateOutput searches for, so it works for runs with and
// without shaders.
const char* const c_strWriting = "Writing VRT files...\n";
const char* const c_strWritingWithShaders = "Writing VRT files and generating shaders...\n";

// What the program printed up to the end of its "Writing VRT files" line:
// the shader gate's part of the output; the export run's lines follow it.
std::string GateOutput(const SRun& run)
{
    // If the words are missing, nWriting is npos. The second search then starts past the end and
    // also gives npos, so the whole output is returned.
    const size_t nWriting = run.m_strOutput.find("Writing VRT files");
    const size_t nEnd = run.m_strOutput.find('\n', nWriting);
    return nEnd == std::string::npos ? run.m_strOutput : run.m_strOutput.substr(0, nEnd + 1);
}
} // namespace

TEST_F(ExporterProgramTest, WithoutArgumentsPrintsTheBannerOnly)
{
    // Taken before the run, because the application folder is not empty: it already holds the
    // program, the templates and the raw trees.
    const QStringList appBefore = Entries(m_appFolder.path());
    const SRun run = Run({});
    EXPECT_EQ(run.m_nExitCode, 1);
    EXPECT_EQ(run.m_strOutput, "\n\tVerdaxion VRT 7.x Exporter Utility\n"
                               "\tVersion 7.1.1\n"
                               "\n\tThis exe is designed to be called from the Verdaxion Compiler application and\n"
                               "\tnot intended to be used as a standalone application.\n\n");
    EXPECT_EQ(run.m_strErrors, "");
    EXPECT_EQ(Entries(m_appFolder.path()), appBefore);
    EXPECT_TRUE(Entries(m_startFolder.path()).isEmpty());
    EXPECT_TRUE(Entries(m_store.Path()).isEmpty());
}

TEST_F(ExporterProgramTest, TheCompilersCommandLineLooksForNoCompiler)
{
    const SRun run = Run({"-coordsys", "0", "-report", "1", "-wind", "-parallel", "-forcefullfloats",
                          "-merge_materials", "6", "-lightmap", "a.xml", "b.xml"});
    EXPECT_EQ(run.m_nExitCode, 0);
    // No shader kind is requested on this command line, so the gate adds neither a compiler line
    // nor an error before the plain writing line.
    EXPECT_EQ(GateOutput(run), c_strWriting);
    // The run's part: one detailed report per file, in order, beside the raw files.
    const std::string strRun = ExportRunTest::WithoutTimeLine(run.m_strOutput).substr(GateOutput(run).size());
    // Position 0 means that nothing comes between the gate's line and the first report. The next
    // check ties the second report to the end of the first one, which fixes the order of the files
    // even with -parallel.
    EXPECT_EQ(strRun.find("VRT File: [ a.vrt ] written successfully (4 KB file for DirectX_9)\n"), 0u) << strRun;
    EXPECT_NE(strRun.find("<t->\nVRT File: [ b.vrt ] written successfully (4 KB file for DirectX_9)\n"),
              std::string::npos) << strRun;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(AppFile("a.vrt"))));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(AppFile("b.vrt"))));
}

TEST_F(ExporterProgramTest, APlatformWithoutItsCompilerClosesTheGate)
{
    const QStringList appBefore = Entries(m_appFolder.path());
    const SRun run = Run({"-dx9", "-3d_shaders", "tree.xml"});
    // The gate stops the run before any tree is handled: tree.xml would load, yet no tree.vrt
    // appears and the error is the whole output.
    EXPECT_EQ(run.m_nExitCode, 1);
    EXPECT_EQ(Entries(m_appFolder.path()), appBefore);
    EXPECT_TRUE(Entries(m_startFolder.path()).isEmpty());
    EXPECT_EQ(run.m_strOutput, "\n[Error]: Cannot locate the DirectX_9 shader compiler (most likely error is that the "
                               "SDK for that platform is not installed). Try editing Compiler location manually in "
                               "Compiler app: Edit->Preferences->Shader Compilers\n");
}

TEST_F(ExporterProgramTest, ShaderRequestsThatNeedNoCompiler)
{
    const QStringList aLines[] = {
        {"-opengl", "-billboard_shaders", "tree.xml"},                  // OpenGL needs no compiler
        {"-verdaxforest", "-dx9", "-3d_shaders", "-depth", "tree.xml"}, // the preset clears the shader kinds
        {"-dx9", "tree.xml"},                                            // a platform without shader kinds
    };
    // This line does generate shaders, so more output may follow and only the gate's part is
    // compared. The other two lines are compared in full.
    const SRun opengl = Run(aLines[0]);
    EXPECT_EQ(opengl.m_nExitCode, 0) << opengl.m_strOutput << opengl.m_strErrors;
    EXPECT_EQ(GateOutput(opengl), c_strWritingWithShaders);
    // Both lines name -dx9 and no DirectX_9 compiler is set up, as in the test above. They still
    // succeed, because no shader kind is left that would need one.
    for (int nLine = 1; nLine < 3; ++nLine)
    {
        const SRun run = Run(aLines[nLine]);
        EXPECT_EQ(run.m_nExitCode, 0) << aLines[nLine].join(' ').toStdString();
        EXPECT_EQ(ExportRunTest::WithoutTimeLine(run.m_strOutput),
                  std::string(c_strWriting) + "VRT File: [ tree.vrt ] written successfully \n")
            << aLines[nLine].join(' ').toStdString();
    }
}

TEST_F(ExporterProgramTest, AFoundCompilerIsNamed)
{
    const QString strCompiler = MakeFakeCompiler(QStringLiteral("fxc"));
    m_store.SetCompilerPath(DirectX_11, strCompiler);
    // Being found is all the gate asks of the compiler, so an empty file will do. With -depth but
    // no -3d_shaders the run also ends with 0, unlike in the next test, where shaders are
    // requested.
    const SRun run = Run({"-dx11", "-depth", "tree.xml"});
    EXPECT_EQ(run.m_nExitCode, 0);
    EXPECT_EQ(GateOutput(run), "Using compiler [ " + strCompiler.toStdString() + " ] for [ DirectX_11 ]\n" +
                                   c_strWritingWithShaders);
}

TEST_F(ExporterProgramTest, RelativePathsAreTakenFromTheProgramsFolder)
{
    // One file lies in the application folder and the other only in the start folder, while both
    // are stored as bare names. If relative paths were taken from the working folder, the two
    // results below would be swapped.
    MakeFakeCompiler(QStringLiteral("fxc_here"));
    QFile inStartFolder(QDir(m_startFolder.path()).filePath(QStringLiteral("fxc_there")));
    ASSERT_TRUE(inStartFolder.open(QIODevice::WriteOnly));
    m_store.SetCompilerPath(DirectX_11, QStringLiteral("fxc_here"));
    m_store.SetCompilerPath(Xbox_One, QStringLiteral("fxc_there"));

    const SRun run = Run({"-dx11", "-durango", "-3d_shaders", "tree.xml"});
    // The found compiler is an empty file that compiles nothing: the run fails.
    EXPECT_EQ(run.m_nExitCode, 1) << run.m_strOutput;
    EXPECT_EQ(run.m_strOutput.find("Using compiler [ fxc_here ] for [ DirectX_11 ]\n"), 0u) << run.m_strOutput;
    EXPECT_NE(run.m_strOutput.find("Cannot locate the Xbox_One shader compiler"), std::string::npos);
    // One compiler that was found keeps the gate open although the other platform's is missing.
    // When the only requested platform has none, as in the DirectX_9 test, this line is never
    // printed.
    EXPECT_NE(run.m_strOutput.find(c_strWritingWithShaders), std::string::npos);
}

namespace
{
// The textures of one material drawn by the tree, in src/ of the start folder.
std::string TexturedRawTree(const QString& strSource)
{
    // The texture paths are absolute if strSource is, so they hold whatever folder the program
    // works in.
    const std::string strSrc = strSource.toStdString() + "/";
    // The tests create the first four textures. The fifth, missing.tga, is named here but never
    // created, and the expected outputs show neither an error nor a converter call for it.
    const std::string strTextures = "Diffuse=\"" + strSrc + "bark.tga\" Normal=\"" + strSrc + "bark_n.tga\" Specular=\"" +
                                    strSrc + "spec.png\" Detail=\"" + strSrc + "detail.tga\" DetailNormal=\"" + strSrc +
                                    "missing.tga\"";
    // The two material settings reach the converter as options: the color adjustment as
    // "-color_adj|255|0.25" for the diffuse texture, and the flipped green channel as
    // "-flip_green" for the normal texture.
    return ExportRunTest::SmallRawTreeXml(
        1, true,
        ExportRunTest::MaterialsXml({ExportRunTest::MaterialXml(
            1, "Bark", strTextures, "FlipNormalGreen=\"true\"",
            "<ColorAdjustment DiffuseColor=\"255\" DiffuseAmount=\"0.25\"/>")}));
}
} // namespace

TEST_F(ExporterProgramTest, TexturesAreGatheredBesideTheRawFile)
{
    const QDir start(m_startFolder.path());
    ASSERT_TRUE(start.mkpath(QStringLiteral("src")) && start.mkpath(QStringLiteral("out")));
    // Each texture contains its own file name as text, so the content of a result later tells
    // whether it was copied or converted.
    for (const char* pName : {"bark.tga", "bark_n.tga", "spec.png", "detail.tga"})
        ASSERT_TRUE(WriteTextFile(start.filePath(QStringLiteral("src/") + pName).toStdString(), pName));
    const std::string strTree = start.filePath(QStringLiteral("out/tree.xml")).toStdString();
    ASSERT_TRUE(WriteTextFile(strTree, TexturedRawTree(start.filePath(QStringLiteral("src")))));
    // The converter beside the program records its arguments and writes the destination.
    const QString strConverter = QDir(m_appFolder.path()).filePath(QStringLiteral("TextureConverter"));
    // The first loop joins the arguments, each closed by a bar, so an argument with a space such
    // as "bark 255250.tga" stays recognizable as one. The line is appended to calls.txt beside the
    // script, one line per call. The second loop does nothing but leave the last argument, the
    // destination, in its variable.
    ASSERT_TRUE(WriteTextFile(strConverter.toStdString(),
                              "#!/bin/sh\nline=''\nfor a in \"$@\"; do line=\"$line$a|\"; done\n"
                              "echo \"$line\" >> \"$(dirname \"$0\")/calls.txt\"\n"
                              "for last in \"$@\"; do :; done\necho converted > \"$last\"\n"));
    // A newly written text file is not executable, and the program could not start the script
    // without this. The shell also needs to read it.
    ASSERT_TRUE(QFile::setPermissions(strConverter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // The raw file is given by its absolute path, so its results land in out/ of the start folder
    // and not beside the program.
    const SRun run = Run({"-copy_textures", QString::fromStdString(strTree)});
    EXPECT_EQ(run.m_nExitCode, 0) << run.m_strOutput;
    EXPECT_EQ(ExportRunTest::WithoutTimeLine(run.m_strOutput),
              std::string(c_strWriting) + "VRT File: [ tree.vrt ] written successfully \n");

    const std::string strSrc = start.filePath(QStringLiteral("src/")).toStdString();
    const std::string strOut = start.filePath(QStringLiteral("out/")).toStdString();
    std::vector<std::string> vCalls;
    std::ifstream calls(QDir(m_appFolder.path()).filePath(QStringLiteral("calls.txt")).toStdString());
    for (std::string strLine; std::getline(calls, strLine);)
        vCalls.push_back(strLine);
    // Three of the textures go through the converter, in the order diffuse, normal, specular.
    // spec.png has no options but changes its format to tga. detail.tga needs neither a new format
    // nor a change, so it must not appear here.
    EXPECT_EQ(vCalls, std::vector<std::string>({
                          "-color_adj|255|0.25|" + strSrc + "bark.tga|" + strOut + "bark 255250.tga|",
                          "-flip_green|-is_normal|" + strSrc + "bark_n.tga|" + strOut + "bark_n.tga|",
                          strSrc + "spec.png|" + strOut + "spec.tga|",
                      }));
    // Only results and the raw file itself may be here: a texture that does not exist leaves no
    // empty file behind, and spec.png arrives only under its new ending.
    EXPECT_EQ(Entries(start.filePath(QStringLiteral("out"))),
              QStringList({"bark 255250.tga", "bark_n.tga", "detail.tga", "spec.tga", "tree.vrt", "tree.xml"}));
    std::ifstream detail(strOut + "detail.tga");
    std::string strDetail;
    std::getline(detail, strDetail);
    // A converted file would contain "converted", so the original text shows a plain copy.
    EXPECT_EQ(strDetail, "detail.tga");
}

TEST_F(ExporterProgramTest, AMissingTextureConverterFailsTheRunButNotTheFile)
{
    const QDir start(m_startFolder.path());
    ASSERT_TRUE(start.mkpath(QStringLiteral("src")) && start.mkpath(QStringLiteral("out")));
    for (const char* pName : {"bark.tga", "bark_n.tga", "spec.png", "detail.tga"})
        ASSERT_TRUE(WriteTextFile(start.filePath(QStringLiteral("src/") + pName).toStdString(), pName));
    const std::string strTree = start.filePath(QStringLiteral("out/tree.xml")).toStdString();
    ASSERT_TRUE(WriteTextFile(strTree, TexturedRawTree(start.filePath(QStringLiteral("src")))));

    // The setup is that of the previous test without the converter script, so whatever differs in
    // the result comes from its absence.
    const SRun run = Run({"-copy_textures", QString::fromStdString(strTree)});
    EXPECT_EQ(run.m_nExitCode, 1);
    const std::string strSrc = start.filePath(QStringLiteral("src/")).toStdString();
    const std::string strOut = start.filePath(QStringLiteral("out/")).toStdString();
    // Each texture that needs the converter gets one error line, and the tree is still written
    // after them. detail.tga is copied without the converter and so causes no error. The errors
    // alone turn the exit code into 1.
    EXPECT_EQ(ExportRunTest::WithoutTimeLine(run.m_strOutput),
              std::string(c_strWriting) + "<error> Could not copy texture [" + strSrc + "bark.tga] to [" + strOut +
                  "bark 255250.tga]\n<error> Could not copy texture [" + strSrc + "bark_n.tga] to [" + strOut +
                  "bark_n.tga]\n<error> Could not copy texture [" + strSrc + "spec.png] to [" + strOut +
                  "spec.tga]\nVRT File: [ tree.vrt ] written successfully \n");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(strOut + "tree.vrt")));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(strOut + "detail.tga")));
}

TEST_F(ExporterProgramTest, AFileThatDoesNotLoadMakesTheExitCodeOne)
{
    // The file that fails stands between two good ones, so the run has to carry on after it. Its
    // error line comes before both success lines, although a.xml is named first.
    const SRun run = Run({"-parallel", "a.xml", "missing.xml", "b.xml"});
    EXPECT_EQ(run.m_nExitCode, 1);
    EXPECT_EQ(ExportRunTest::WithoutTimeLine(run.m_strOutput),
              std::string(c_strWriting) +
                  "<error> Failed to load intermediate file [missing.xml]: it cannot be opened (No such file or "
                  "directory)\n" +
                  "VRT File: [ a.vrt ] written successfully \nVRT File: [ b.vrt ] written successfully \n");
}

TEST_F(ExporterProgramTest, AnInputThatIsNoRawTreeIsNamedWithTheReason)
{
    // A run-time file of its own making, and a model file's compressed start.
    ASSERT_EQ(Run({"a.xml"}).m_nExitCode, 0);
    const std::string strTree = ExportRunTest::SmallRawTreeXml();
    ASSERT_TRUE(WriteTextFile(AppFile("cut.xml"), strTree.substr(0, strTree.size() / 2)));
    ASSERT_TRUE(WriteTextFile(AppFile("empty.xml"), ""));
    // The length is passed because the text contains a zero byte. Without it the string would end
    // after four characters instead of ten. The same holds for tree.vpm below, which would keep
    // three bytes of twelve.
    ASSERT_TRUE(WriteTextFile(AppFile("random.xml"), std::string("\x93\x07q\xfe\0\x11=<\x80z", 10)));
    ASSERT_TRUE(WriteTextFile(AppFile("tree.vpm"), std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03\xed\x5d", 12)));
    // This one is well-formed XML, so it gets past the parser and is turned away for its root
    // element.
    ASSERT_TRUE(WriteTextFile(AppFile("plain.vpm"), "<?xml version=\"1.0\"?>\n<Verdaxion><Window/></Verdaxion>\n"));
    ASSERT_TRUE(QDir(m_appFolder.path()).mkdir(QStringLiteral("folder.xml")));
    struct Case
    {
        const char* m_pInput;
        // For the XML errors the case ends at the opening bracket, since the parser's own details
        // follow it and are not compared.
        const char* m_pReason; // the start of it
    };
    const Case aCases[] = {
        {"missing.xml", "it cannot be opened (No such file or directory)\n"},
        {"empty.xml", "it is empty\n"},
        {"folder.xml", "it is a folder, not a file\n"},
        {"cut.xml", "it is not well-formed XML ("},
        {"random.xml", "it is not well-formed XML ("},
        {"tree.vpm", "it is not well-formed XML ("},
        {"plain.vpm", "its root element is \"Verdaxion\", not \"VerdaxionRaw\"\n"},
        {"a.vrt", "it is not well-formed XML ("},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pInput);
        const SRun run = Run({c.m_pInput});
        EXPECT_EQ(run.m_nExitCode, 1);
        const std::string strLine = std::string("<error> Failed to load intermediate file [") + c.m_pInput + "]: ";
        const std::string strOutput = ExportRunTest::WithoutTimeLine(run.m_strOutput);
        // rfind with position 0 tries the start of the text only, so this is a test for a prefix.
        // The next check looks for the first line feed after that prefix, which must be the last
        // character of the output.
        EXPECT_EQ(strOutput.rfind(std::string(c_strWriting) + strLine + c.m_pReason, 0), 0u) << strOutput;
        // One line, which ends the output.
        EXPECT_EQ(strOutput.find('\n', std::strlen(c_strWriting) + strLine.size()), strOutput.size() - 1) << strOutput;
        EXPECT_EQ(run.m_strErrors, "");
    }
}

TEST_F(ExporterProgramTest, BadNumbersAndIndicesFailTheirTreeAndTheRun)
{
    const std::string strGood = ExportRunTest::SmallRawTreeXml();
    struct Case
    {
        const char* m_strName;
        std::string m_strFrom; // the first occurrence in the good tree
        std::string m_strTo;
        std::string m_strLine; // the reader's error line
    };
    // Each case damages one value and leaves the rest of the tree intact. Entries are counted from
    // 0, so the nan in second place is entry 1. 1e39 is a valid number but beyond a 32-bit float,
    // which ends near 3.4e38. Index 4 is the first one outside a geometry with vertices 0 to 3.
    const Case aCases[] = {
        {"nan in a list", "<AnchorX>0 1 ", "<AnchorX>0 nan ",
         "<error> Raw tree file [bad.xml] is damaged: \"Vertices/AnchorX\" entry 1 is \"nan\", not a number\n"},
        {"number beyond range", "<AnchorY>0.015625 ", "<AnchorY>1e39 ",
         "<error> Raw tree file [bad.xml] is damaged: \"Vertices/AnchorY\" entry 0 is \"1e39\", out of range\n"},
        {"index outside its geometry", "<Indices Count=\"6\">0 1 2 0 2 3 ", "<Indices Count=\"6\">0 1 2 0 2 4 ",
         "<error> Raw tree file [bad.xml]: Branch geometry of LOD 0 (material ID 1) is damaged: index 4 names no "
         "vertex (it has 4)\n"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_strName);
        std::string strBad = strGood;
        const size_t nAt = strBad.find(c.m_strFrom);
        // If the good tree's text ever changes so that the pattern is gone, the test stops here.
        // Otherwise replace would throw for a position past the end.
        ASSERT_NE(nAt, std::string::npos);
        ASSERT_TRUE(WriteTextFile(AppFile("bad.xml"), strBad.replace(nAt, c.m_strFrom.size(), c.m_strTo)));
        // Removes the result of the previous round, so that finding a.vrt below proves that this
        // run wrote it.
        QFile::remove(QString::fromStdString(AppFile("a.vrt")));

        const SRun run = Run({"a.xml", "bad.xml"});
        EXPECT_EQ(run.m_nExitCode, 1);
        // The damaged tree causes two lines, first the reader's with the exact place and then the
        // general one with the file name. The good tree is still written, and nothing is left
        // under the name bad.vrt.
        EXPECT_EQ(ExportRunTest::WithoutTimeLine(run.m_strOutput),
                  std::string(c_strWriting) + c.m_strLine +
                      "<error> Failed to load intermediate file [bad.xml]: its content is damaged\n" +
                      "VRT File: [ a.vrt ] written successfully \n");
        EXPECT_TRUE(QFile::exists(QString::fromStdString(AppFile("a.vrt"))));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(AppFile("bad.vrt"))));
    }
}

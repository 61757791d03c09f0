// The shader compiler driver with fake compilers: the exact command lines,
// the arguments a compiler receives (no shell between), how success is
// decided, the listing's instruction count and the files left behind.

#include "shaders/ShaderCompileDriver.h"
#include "shaders/ShaderCompileRequest.h"
#include "shaders/ShaderCompileResult.h"

#include "FakeShaderCompiler.h"
#include "ScratchSettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <climits>
#include <string>

namespace
{
// Each test gets its own settings store and work folder, so a compiler installed by one test
// cannot run in another. The usual order is Install, which names a fake compiler in the store,
// then Request, which writes the source, then Compile, which runs the driver.
class ShaderCompileDriverTest : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running. That matters for the store: with an
    // invalid folder QSettings was never redirected, so SetCompilerPath would write to the user's
    // real settings.
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        ASSERT_TRUE(m_work.isValid());
    }

    // Only joins the name to the work folder and creates nothing, so a name such as
    // "objects/deeper/b_ps.fx11obj" may lead through folders that do not exist yet.
    std::string WorkPath(const char* strName) const { return QDir(m_work.path()).filePath(QString::fromLatin1(strName)).toStdString(); }

    // A fake compiler named in the settings store for the platform.
    CFakeShaderCompiler Install(ShaderPlatform ePlatform, const SFakeCompilerBehaviour& sBehaviour,
                                const char* strName = "compiler") const
    {
        CFakeShaderCompiler compiler(m_store.Path(), QString::fromLatin1(strName), sBehaviour);
        // EXPECT instead of ASSERT, because ASSERT returns without a value and so compiles only in
        // functions returning void.
        EXPECT_TRUE(compiler.IsValid());
        // Each platform has one stored path, so a second Install for the same platform replaces
        // the first and the driver runs the newer compiler.
        m_store.SetCompilerPath(ePlatform, compiler.Path());
        return compiler;
    }

    // A request for a source in the work folder, which is written.
    SShaderCompileRequest Request(ShaderPlatform ePlatform, const char* strStem) const
    {
        SShaderCompileRequest sRequest;
        // Must come before the paths, as the object's extension is taken from it.
        sRequest.m_sPlatform = GetShaderPlatformInfo(ePlatform);
        // The stem carries the shader stage: "tree_vs" becomes "tree_vs.fx", and the "_vs." in
        // that name selects the vertex profile.
        sRequest.m_strSourcePath = WorkPath(strStem) + ".fx";
        sRequest.m_strObjectPath = WorkPath(strStem) + "." + sRequest.m_sPlatform.m_strObjectExtension;
        sRequest.m_strListingPath = WorkPath(strStem) + ".asm";
        QFile source(QString::fromStdString(sRequest.m_strSourcePath));
        // Opening for writing creates the file, and an empty one is enough for a fake compiler.
        // The driver deletes the source after a run unless m_bKeepSource is set, so tests that
        // compile again call Request again.
        EXPECT_TRUE(source.open(QIODevice::WriteOnly));
        return sRequest;
    }

    // Runs the request; the console output lands in m_strConsole.
    bool Compile(SShaderCompileResult& sResult, const SShaderCompileRequest& sRequest)
    {
        // gtest allows one stdout capture at a time, so the result is held in bCompiled until the
        // capture is closed, whatever the outcome.
        testing::internal::CaptureStdout();
        const bool bCompiled = CompileShaderRequest(sResult, sRequest);
        m_strConsole = testing::internal::GetCapturedStdout();
        return bCompiled;
    }

    static bool Exists(const std::string& strPath) { return QFile::exists(QString::fromStdString(strPath)); }

    // Redirects QSettings for the whole process while the fixture lives, so two of these tests
    // must not run side by side in one process.
    CScratchSettingsStore m_store;
    QTemporaryDir m_work;
    // Overwritten by each Compile call, so it has to be checked before the next one.
    std::string m_strConsole;
};

} // namespace

// Checks each command in two forms: as text with every path in quotes, and as the argument list
// the fake compiler recorded, where the quotes are gone. Splitting the text must give the recorded
// list.
TEST_F(ShaderCompileDriverTest, CommandLinesAndTheArgumentsTheCompilerGets)
{
    struct SCase
    {
        ShaderPlatform m_ePlatform;
        const char* m_strStem;
        bool m_bOptimize;
        // With an empty folder the DirectX lines search ".", as their expected text shows.
        const char* m_strInclude;
        // {C}, {S}, {O} and {L} stand for the compiler, source, object and listing.
        const char* m_strExpected;
        // Leaves out the compiler's own path, which is the program and not an argument.
        QStringList m_expectedArguments;
    };
    // The text is compared exactly, so gaps count: three spaces follow the object path when
    // optimizing is off. They vanish on splitting. Quotes inside a word vanish too: -I"my
    // includes" must arrive as the single argument "-Imy includes".
    const SCase aCases[] = {
        {DirectX_11, "tree_vs", false, "",
         "{C} /Tvs_5_0 /I \".\" {S} /Fo {O}   /nologo /DKZ_DIRECTX11=1 /Fc {L}",
         {"/Tvs_5_0", "/I", ".", "{S}", "/Fo", "{O}", "/nologo", "/DKZ_DIRECTX11=1", "/Fc", "{L}"}},
        {PlayStation_3, "tree_ps", true, "my includes",
         "{C} -profile sce_fp_rsx -I\"my includes\" {S} -o {O} -O3 -inline all -unroll all -fastprecision -fastmath  "
         "-ifcvt all -contalloc -DKZ_PS3=1",
         {"-profile", "sce_fp_rsx", "-Imy includes", "{S}", "-o", "{O}", "-O3", "-inline", "all", "-unroll", "all",
          "-fastprecision", "-fastmath", "-ifcvt", "all", "-contalloc", "-DKZ_PS3=1"}},
        {PSVita, "tree_vs", false, "inc",
         "{C} -profile sce_vp_psp2 \"inc\" {S} -o {O}   -fx -DPSP2=1",
         {"-profile", "sce_vp_psp2", "inc", "{S}", "-o", "{O}", "-fx", "-DPSP2=1"}},
        // No "_vs." in the name: the pixel profile.
        {DirectX_9, "shader", false, "",
         "{C} /Tps_3_0 /I \".\" {S} /Fo {O}   /nologo /DKZ_DIRECTX9=1 /Fc {L}",
         {"/Tps_3_0", "/I", ".", "{S}", "/Fo", "{O}", "/nologo", "/DKZ_DIRECTX9=1", "/Fc", "{L}"}},
    };
    for (const SCase& testCase : aCases)
    {
        const QString strName = QString::fromLatin1(GetShaderPlatformInfo(testCase.m_ePlatform).m_strName);
        // One compiler per case, named after its platform, so that its record holds the runs of
        // this case alone.
        const CFakeShaderCompiler compiler = Install(testCase.m_ePlatform, SFakeCompilerBehaviour(),
                                                     strName.toLatin1().constData());
        SShaderCompileRequest sRequest = Request(testCase.m_ePlatform, testCase.m_strStem);
        sRequest.m_bOptimize = testCase.m_bOptimize;
        sRequest.m_strIncludeFolder = testCase.m_strInclude;
        sRequest.m_bKeepSource = true;
        // Puts this case's real paths in place of the marks. Quoted, {S} gives the source path
        // between quotation marks, as in the command line; unquoted, it gives the bare path a
        // process receives.
        const auto filled = [&](QString strText, bool bQuoted) {
            const auto path = [&](const std::string& strPath) {
                return QString::fromStdString(bQuoted ? "\"" + strPath + "\"" : strPath);
            };
            strText.replace(QStringLiteral("{C}"), path(compiler.Path().toStdString()));
            strText.replace(QStringLiteral("{S}"), path(sRequest.m_strSourcePath));
            strText.replace(QStringLiteral("{O}"), path(sRequest.m_strObjectPath));
            strText.replace(QStringLiteral("{L}"), path(sRequest.m_strListingPath));
            return strText;
        };

        const QString strCommand = BuildCompilerCommandLine(sRequest);
        EXPECT_EQ(strCommand.toStdString(), filled(QString::fromLatin1(testCase.m_strExpected), true).toStdString());

        SShaderCompileResult sResult;
        // The message is streamed after Compile has returned, so it shows the console text of this
        // very run.
        EXPECT_TRUE(Compile(sResult, sRequest)) << m_strConsole;
        QStringList expectedArguments;
        for (const QString& strArgument : testCase.m_expectedArguments)
            expectedArguments << filled(strArgument, false);
        const std::vector<QStringList> vRuns = compiler.Runs();
        // Fatal, since vRuns[0] below would read past the end of an empty list.
        ASSERT_EQ(vRuns.size(), 1u) << strName.toStdString();
        EXPECT_EQ(vRuns[0], expectedArguments) << strName.toStdString();
        // mid(1) drops the first word, the compiler's path.
        EXPECT_EQ(vRuns[0], QProcess::splitCommand(strCommand).mid(1));
    }

    // A stored empty path gives an empty command line; nothing starts.
    m_store.SetCompilerPath(DirectX_11, QString(""));
    SShaderCompileRequest sRequest = Request(DirectX_11, "empty_vs");
    // QString() is null, but Qt compares null and empty strings as equal, so either one passes.
    EXPECT_EQ(BuildCompilerCommandLine(sRequest), QString());
    SShaderCompileResult sResult;
    EXPECT_FALSE(Compile(sResult, sRequest));
    EXPECT_EQ(m_strConsole, "\n[Error]: QProcess::waitForStarted() failed\n");
}

// Success depends on the object being written during the run, not on the printed text and not on
// the time stamp alone. The first three runs therefore start with an object already in place,
// which must not pass for a new one.
TEST_F(ShaderCompileDriverTest, SuccessMeansTheCompilerWroteTheObject)
{
    // An object from before that the compiler leaves alone: failure.
    SFakeCompilerBehaviour sSilent;
    sSilent.m_bWritesObject = false;
    sSilent.m_strStdout = "error X3000: syntax error\n";
    Install(DirectX_11, sSilent);
    SShaderCompileRequest sRequest = Request(DirectX_11, "a_vs");
    {
        // The inner block closes the file before the driver starts, so the old object is complete
        // on disk.
        QFile old(QString::fromStdString(sRequest.m_strObjectPath));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    SShaderCompileResult sResult;
    EXPECT_FALSE(Compile(sResult, sRequest));
    EXPECT_EQ(sResult.m_strOutput, "error X3000: syntax error\n");
    // A failed run leaves the count at -1, and what the compiler printed goes to m_strOutput, not
    // to the console.
    EXPECT_EQ(sResult.m_nInstructionCount, -1);
    EXPECT_EQ(m_strConsole, "");
    EXPECT_FALSE(Exists(sRequest.m_strSourcePath)); // consumed whatever the outcome

    // One that rewrites it succeeds although it printed errors; standard
    // output comes before standard error; the listing is read and deleted.
    SFakeCompilerBehaviour sWriter;
    sWriter.m_strStdout = "compiling\n";
    sWriter.m_strStderr = "error X1: not really\n";
    Install(DirectX_11, sWriter, "writer");
    // The failed run deleted the source, so it is written again under the same name.
    sRequest = Request(DirectX_11, "a_vs");
    {
        QFile old(QString::fromStdString(sRequest.m_strObjectPath));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    // A fresh result, so that nothing left from the failed run can pass for this one's.
    sResult = SShaderCompileResult();
    EXPECT_TRUE(Compile(sResult, sRequest));
    EXPECT_EQ(sResult.m_strOutput, "compiling\nerror X1: not really\n");
    // The count comes from the fake compiler's default listing, as this test sets no listing text.
    EXPECT_EQ(sResult.m_nInstructionCount, 47);
    EXPECT_EQ(m_strConsole, "");
    EXPECT_TRUE(Exists(sRequest.m_strObjectPath));
    EXPECT_FALSE(Exists(sRequest.m_strListingPath));
    EXPECT_FALSE(Exists(sRequest.m_strSourcePath));

    // A rewrite that leaves the old time stamp (a coarse clock) still counts.
    SFakeCompilerBehaviour sSameTime;
    sSameTime.m_bKeepsObjectTime = true;
    const CFakeShaderCompiler sameTime = Install(DirectX_11, sSameTime, "same_time");
    sRequest = Request(DirectX_11, "a_vs");
    {
        QFile old(QString::fromStdString(sRequest.m_strObjectPath));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Gives the old object the time of ObjectCopy(), so the stamps before and after the run
        // can match and a comparison of times alone would miss the rewrite. setFileTime needs the
        // file to be open.
        ASSERT_TRUE(old.setFileTime(QFileInfo(sameTime.ObjectCopy()).lastModified(), QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(Compile(sResult, sRequest));

    // "-leavesource" keeps it; a missing object folder is made.
    sRequest = Request(DirectX_11, "b_ps");
    // Neither "objects" nor "deeper" exists yet, so the driver has to make both levels.
    sRequest.m_strObjectPath = WorkPath("objects/deeper/b_ps.fx11obj");
    sRequest.m_bKeepSource = true;
    sResult = SShaderCompileResult();
    EXPECT_TRUE(Compile(sResult, sRequest));
    EXPECT_TRUE(Exists(sRequest.m_strObjectPath));
    EXPECT_TRUE(Exists(sRequest.m_strSourcePath));
}

// Takes the count through a whole driver run, including what happens to the listing file and the
// console. The parsing alone is tested in ReadInstructionCount.
TEST_F(ShaderCompileDriverTest, InstructionCountsFromTheListing)
{
    struct SCase
    {
        ShaderPlatform m_ePlatform;
        bool m_bWritesListing;
        const char* m_strListing;
        int m_nExpected;
        // Also makes the test put a listing there beforehand. On platforms that write one, the
        // driver deletes it after reading.
        bool m_bListingLeft;
        const char* m_strConsole; // "%s" for the listing's path
    };
    // In the Xbox_One row the first line has two spaces after the slashes and does not match, so
    // the result is 9 and not 5. In the DirectX_9 row the number stands on the next line and is
    // still found.
    const SCase aCases[] = {
        {DirectX_11, true, "// Approximate 47 instruction slots used\n", 47, false, ""},
        {Xbox_One, true, "x\n//  Approximate 5\n// Approximate 9\n", 9, false, ""},
        {DirectX_9, true, "// Approximately\n  123 slots\n", 123, false, ""},
        {DirectX_11, true, "// Approximate instruction slots used\n", -1, false, ""},
        {DirectX_11, true, "no count here\n", -1, false, ""},
        {DirectX_11, false, "", -1, false, "\n[Error]: Failed to locate ASM file [%s]\n"},
        // Platforms without a listing never look for one.
        {Xbox_360, false, "", -1, false, ""},
        {PlayStation_4, true, "// Approximate 47 instruction slots used\n", -1, true, ""},
    };
    // Numbers the compiler and the source, since several cases share a platform and must not share
    // files. It also names the case in failure messages.
    int nCase = 0;
    for (const SCase& testCase : aCases)
    {
        SFakeCompilerBehaviour sBehaviour;
        sBehaviour.m_bWritesListing = testCase.m_bWritesListing;
        sBehaviour.m_strListing = testCase.m_strListing;
        const std::string strName = "compiler" + std::to_string(nCase);
        Install(testCase.m_ePlatform, sBehaviour, strName.c_str());
        SShaderCompileRequest sRequest = Request(testCase.m_ePlatform, ("s" + std::to_string(nCase) + "_vs").c_str());
        if (testCase.m_bListingLeft) // a listing from elsewhere stays where the platform writes none
        {
            QFile listing(QString::fromStdString(sRequest.m_strListingPath));
            ASSERT_TRUE(listing.open(QIODevice::WriteOnly));
        }
        SShaderCompileResult sResult;
        // A missing listing or count does not fail the compile, because the object alone decides.
        EXPECT_TRUE(Compile(sResult, sRequest)) << nCase;
        EXPECT_EQ(sResult.m_nInstructionCount, testCase.m_nExpected) << nCase;
        EXPECT_EQ(Exists(sRequest.m_strListingPath), testCase.m_bListingLeft) << nCase;
        std::string strConsole = testCase.m_strConsole;
        // Only the row with the missing listing has the mark; the other rows expect an empty
        // console.
        const size_t uiMark = strConsole.find("%s");
        if (uiMark != std::string::npos)
            strConsole.replace(uiMark, 2, sRequest.m_strListingPath);
        EXPECT_EQ(m_strConsole, strConsole) << nCase;
        ++nCase;
    }
}

TEST(ShaderListingTest, ReadInstructionCount)
{
    struct SCase
    {
        const char* m_strListing;
        bool m_bFound;
        int m_nCount;
    };
    // The number must be the next word after the one that begins the match: "Approximately -3"
    // gives -3, while "Approximate slots 12" gives nothing. Line breaks and tabs may stand
    // between. 99999999999 does not fit an int and comes back as INT_MAX.
    const SCase aCases[] = {
        {"// Approximate 47 instruction slots used", true, 47},
        {"ps_5_0\n// Approximate\n\t47", true, 47},
        {"// Approximately -3 slots", true, -3},
        {"// Approximate 99999999999 slots", true, INT_MAX},
        {"// Approximate slots 12", false, 0},
        {"// Approximate", false, 0},
        {"//Approximate 12", false, 0},
        {"", false, 0},
    };
    for (const SCase& testCase : aCases)
    {
        int nCount = 0;
        EXPECT_EQ(ReadInstructionCount(testCase.m_strListing, nCount), testCase.m_bFound) << testCase.m_strListing;
        EXPECT_EQ(nCount, testCase.m_nCount) << testCase.m_strListing;
    }
}

TEST_F(ShaderCompileDriverTest, TheCommandIsShownAfterTheCompilerEnds)
{
    Install(PlayStation_3, SFakeCompilerBehaviour());
    SShaderCompileRequest sRequest = Request(PlayStation_3, "c_ps");
    SShaderCompileResult sResult;
    EXPECT_TRUE(Compile(sResult, sRequest));
    EXPECT_EQ(m_strConsole, "");

    // The first run deleted the source, so the request is made anew.
    sRequest = Request(PlayStation_3, "c_ps");
    sRequest.m_bShowCommand = true;
    EXPECT_TRUE(Compile(sResult, sRequest));
    // BuildCompilerCommandLine reads the stored compiler path again, so this comparison has to
    // come before the store is changed below.
    EXPECT_EQ(m_strConsole, BuildCompilerCommandLine(sRequest).toStdString() + "\n");

    // A compiler that never starts shows nothing but the failure.
    m_store.SetCompilerPath(PlayStation_3, QDir(m_store.Path()).filePath(QStringLiteral("missing")));
    sRequest = Request(PlayStation_3, "c_ps");
    sRequest.m_bShowCommand = true;
    EXPECT_FALSE(Compile(sResult, sRequest));
    EXPECT_EQ(m_strConsole, "\n[Error]: QProcess::waitForStarted() failed\n");
}

// Covers two compilers that cannot start, one present without the right to execute and one
// missing. Both must give the same message, and both still use up the source.
TEST_F(ShaderCompileDriverTest, ACompilerThatCannotStartFailsTheJob)
{
    const CFakeShaderCompiler compiler = Install(DirectX_11, SFakeCompilerBehaviour());
    QFile script(compiler.Path());
    // The file stays in place, so a check for existence would accept it and only the start fails.
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner)); // not executable
    const QString strMissing = QDir(m_store.Path()).filePath(QStringLiteral("no_such_fxc"));
    for (const QString& strCompiler : {compiler.Path(), strMissing})
    {
        m_store.SetCompilerPath(DirectX_11, strCompiler);
        const SShaderCompileRequest sRequest = Request(DirectX_11, "d_vs");
        SShaderCompileResult sResult;
        EXPECT_FALSE(Compile(sResult, sRequest));
        EXPECT_EQ(m_strConsole, "\n[Error]: QProcess::waitForStarted() failed\n");
        EXPECT_EQ(sResult.m_strOutput, "");
        EXPECT_FALSE(Exists(sRequest.m_strSourcePath));
    }
    EXPECT_TRUE(compiler.Runs().empty());
}

TEST_F(ShaderCompileDriverTest, ARelativeCompilerPathIsTakenFromTheWorkingFolder)
{
    // Named like a program on the search path, which must not run instead.
    const CFakeShaderCompiler compiler = Install(DirectX_11, SFakeCompilerBehaviour(), "true");
    // Replaces the full path stored by Install with the bare name; the file itself lies in the
    // store's folder.
    m_store.SetCompilerPath(DirectX_11, QStringLiteral("true"));
    const QString strPrevious = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_store.Path()));
    const SShaderCompileRequest sRequest = Request(DirectX_11, "r_vs");
    SShaderCompileResult sResult;
    // The working folder belongs to the whole process, so the result is kept and the folder put
    // back before anything is checked.
    const bool bCompiled = Compile(sResult, sRequest);
    QDir::setCurrent(strPrevious);
    EXPECT_TRUE(bCompiled) << m_strConsole;
    // The system's "true" would end without writing an object or adding to this record.
    EXPECT_EQ(compiler.Runs().size(), 1u);
}

TEST_F(ShaderCompileDriverTest, AnObjectFolderThatCannotBeMadeRunsNothing)
{
    const CFakeShaderCompiler compiler = Install(DirectX_11, SFakeCompilerBehaviour());
    {
        // A plain file where a folder is needed makes the creation fail whatever rights the user
        // has, which a read-only folder would not.
        QFile blocker(QString::fromStdString(WorkPath("blocker")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    SShaderCompileRequest sRequest = Request(DirectX_11, "e_vs");
    sRequest.m_strObjectPath = WorkPath("blocker/inner/e_vs.fx11obj");
    SShaderCompileResult sResult;
    EXPECT_FALSE(Compile(sResult, sRequest));
    EXPECT_EQ(m_strConsole, "\n[Error]: Failed to create output folder [" + WorkPath("blocker/inner/") + "]\n\n");
    EXPECT_TRUE(Exists(sRequest.m_strSourcePath)); // nothing ran, so the source stays
    EXPECT_TRUE(compiler.Runs().empty());

    sResult = SShaderCompileResult();
    testing::internal::CaptureStdout();
    // Called directly, RunShaderCompiler ends the message with one line break; the same failure
    // through CompileShaderRequest ends with two.
    EXPECT_FALSE(RunShaderCompiler(sResult, sRequest));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n[Error]: Failed to create output folder [" + WorkPath("blocker/inner/") + "]\n");
}

// A null time stands for "no such file", so callers can tell a missing object from one with a time
// stamp.
TEST_F(ShaderCompileDriverTest, FileModificationTime)
{
    const std::string strPath = WorkPath("stamped");
    EXPECT_TRUE(FileModificationTime(QString::fromStdString(strPath)).isNull());
    EXPECT_TRUE(FileModificationTime(m_work.path()).isNull()); // a folder is no file
    QFile file(QString::fromStdString(strPath));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(FileModificationTime(QString::fromStdString(strPath)).isValid());
}

/*
 * Checks a batch main window from construction to destruction: state bits, stored preferences,
 * requests, input and clock services, path conversion, file copying and image loading. Tests that
 * depend on how the window is built, or on untouched state bits, destroy the fixture's window
 * first and then build their own, so that two windows do not exist at once. Many tests run a table
 * of cases and stream the case's name into the failure text. The preference and environment tests
 * change state outside the window, so the order of their set-up steps matters.
 */
#include "MainWindowFixture.h"

#include "../settings/SettingsTestHelpers.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "settings/CSettingsGeneral.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QSettings>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWidget>

#include <omp.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace
{

// Opens the per-user store under the organization and application names that the preferences use.
// QSettings can be neither copied nor moved, so the object has to be built in the return statement
// itself; returning a named local would not compile.
QSettings CompilerStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, SCompilerPreferences::kOrganization,
                     SCompilerPreferences::kApplication);
}

// The state straight after a batch construction. The tests compare the whole flag word with it, so
// an unexpected extra bit fails just as a missing one does.
const uint32_t kBuiltFlags = MainWindow::STATE_BATCH | MainWindow::STATE_UNDO_GROUP_OPEN |
                             MainWindow::STATE_DOCUMENT_UNCHANGED;

// --- construction and destruction ---------------------------------------------------------------

TEST_F(MainWindowTest, ABatchWindowIsTheApplicationWithoutWidgetsTimersOrMenus)
{
    MainWindow& window = *m_pWindow;
    // Both global accessors lead to this same object, so code that knows only the application or
    // only the host interface still reaches the window.
    EXPECT_EQ(ZelSysApp::Instance(), &window);
    EXPECT_EQ(&CCompilerHost::Current(), &window);
    EXPECT_EQ(window.GetStateFlags(), kBuiltFlags);
    EXPECT_TRUE(window.IsBatchMode());

    // findChildren searches the whole object tree, so a widget nested below another child would be
    // found as well.
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
    EXPECT_TRUE(window.findChildren<QTimer*>().isEmpty());
    EXPECT_TRUE(window.findChildren<QMenuBar*>().isEmpty());
    EXPECT_FALSE(window.isVisible());

    EXPECT_EQ(omp_get_max_threads(), omp_get_num_procs());
    // The default format belongs to the process and not to the window. Contexts and surfaces
    // created later without a format of their own start from it.
    const QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    EXPECT_EQ(format.swapBehavior(), QSurfaceFormat::DoubleBuffer);
    EXPECT_EQ(format.samples(), 4);
    EXPECT_EQ(format.alphaBufferSize(), 8);
    EXPECT_EQ(format.depthBufferSize(), 24);
    EXPECT_EQ(format.stencilBufferSize(), 8);
}

TEST_F(MainWindowTest, ForcedSoftwareRenderingIsKeptAndReachesTheGlDriver)
{
    // The environment outlives the window, so the former value is held here and put back at the
    // end; later tests would otherwise inherit the forced setting.
    const QByteArray previous = qgetenv("LIBGL_ALWAYS_SOFTWARE");
    // With the variable removed first, the "1" found below must have been set by the new window.
    qunsetenv("LIBGL_ALWAYS_SOFTWARE");
    // Assigning alone would build the new window while the old one still existed. The reset makes
    // sure that the old destructor has finished first.
    m_pWindow.reset();
    m_pWindow = std::make_unique<MainWindow>(nullptr, false, true);
    EXPECT_EQ(m_pWindow->GetStateFlags(), kBuiltFlags | MainWindow::STATE_SOFTWARE_RENDERING);
    EXPECT_EQ(qgetenv("LIBGL_ALWAYS_SOFTWARE"), QByteArray("1"));
    // A null array means that the variable was not set at all, which differs from an empty value,
    // so it is unset again. The checks above do not leave the test when they fail, so this restore
    // is reached in that case too.
    if (previous.isNull())
        qunsetenv("LIBGL_ALWAYS_SOFTWARE");
    else
        qputenv("LIBGL_ALWAYS_SOFTWARE", previous);
}

TEST_F(MainWindowTest, PreferencesAreLoadedAndOnlyAnInteractiveWindowStoresAnythingAtExit)
{
    // The fixture's window has to be gone before the store is prepared, so that nothing its
    // destructor does can touch the values set below.
    m_pWindow.reset();
    struct Case
    {
        bool m_bInteractive;
        bool m_bStored;
    };
    for (const Case c : {Case{false, false}, Case{true, true}})
    {
        // Clearing removes whatever an earlier round stored, so the geometry keys found at the end
        // belong to this round.
        CompilerStore().clear();
        // The temporary writes its change out when it is destroyed at the end of the statement,
        // which is before the window below loads its preferences.
        CompilerStore().setValue("preferences/m_iGroupClick", 1);
        {
            // The inner block ends the window's life before the store is examined, since the
            // storing happens at exit.
            MainWindow window(nullptr, c.m_bInteractive, false);
            EXPECT_EQ(window.GetPreferences().m_iGroupClick, 1) << "the stored preference is loaded";
            EXPECT_EQ(window.IsBatchMode(), !c.m_bInteractive);
            // Differs from the stored 1, so the store tells afterwards whether the preferences
            // were saved: 0 after the interactive window, still 1 after the batch one.
            window.GetPreferences().m_iGroupClick = 0;
        }
        const QSettings store = CompilerStore();
        for (const char* pKey : {"MainWindow/Geometry", "MainWindow/Width", "MainWindow/Height", "MainWindow/Maximized"})
            EXPECT_EQ(store.contains(pKey), c.m_bStored) << pKey << (c.m_bInteractive ? " interactive" : " batch");
        EXPECT_EQ(store.value("preferences/m_iGroupClick").toInt(), c.m_bStored ? 0 : 1)
            << "preferences saved at exit: " << c.m_bInteractive;
    }
}

// --- requests -------------------------------------------------------------------------------------

TEST_F(MainWindowTest, RequestsOnlySetTheirBits)
{
    // One request, with the bits it adds to the built state and the bits it takes away.
    struct Case
    {
        const char* m_pWhat;
        std::function<void(MainWindow&)> m_fnRequest;
        uint32_t m_uiSet;
        uint32_t m_uiCleared;
    };
    // The property bar cases fix how its two bits relate: a plain value refresh sets one bit,
    // while a rebuild or an immediate refresh sets both. The filter and action cases expect no
    // change in the flag word.
    const Case cases[] = {
        {"recompute", [](MainWindow& w) { w.RequestRecompute(); }, MainWindow::STATE_COMPUTE_REQUESTED, 0},
        {"redraw", [](MainWindow& w) { w.RequestRedraw(); }, MainWindow::STATE_REDRAW_REQUESTED, 0},
        {"view update", [](MainWindow& w) { w.RequestViewUpdate(); }, MainWindow::STATE_VIEW_UPDATE_REQUESTED, 0},
        {"property values", [](MainWindow& w) { w.RefreshPropertyBar(false, false); },
         MainWindow::STATE_PROPERTY_BAR_REFRESH, 0},
        {"property rebuild", [](MainWindow& w) { w.RefreshPropertyBar(true, false); },
         MainWindow::STATE_PROPERTY_BAR_REFRESH | MainWindow::STATE_PROPERTY_BAR_REBUILD, 0},
        {"property bar now", [](MainWindow& w) { w.RefreshPropertyBar(false, true); },
         MainWindow::STATE_PROPERTY_BAR_REFRESH | MainWindow::STATE_PROPERTY_BAR_REBUILD, 0},
        {"filter", [](MainWindow& w) { w.SetPropertyFilter("bark"); }, 0, 0},
        {"select all", [](MainWindow& w) { w.SelectAll(false); }, MainWindow::STATE_COMPUTE_REQUESTED, 0},
        {"undo push", [](MainWindow& w) { w.PushUndo(nullptr, "property change", false); }, 0,
         MainWindow::STATE_DOCUMENT_UNCHANGED},
        {"actions", [](MainWindow& w) { w.UpdateMainWindowState(); }, 0, 0},
    };
    for (const Case& c : cases)
    {
        // A new window for each case, because a bit left set by one request would otherwise be
        // counted against the next.
        m_pWindow.reset();
        m_pWindow = std::make_unique<MainWindow>(nullptr, false, false);
        c.m_fnRequest(*m_pWindow);
        // For the undo push nothing is added and the unchanged bit is masked out, which leaves the
        // batch bit and the open undo group bit.
        EXPECT_EQ(m_pWindow->GetStateFlags(), (kBuiltFlags | c.m_uiSet) & ~c.m_uiCleared) << c.m_pWhat;
        EXPECT_TRUE(m_pWindow->findChildren<QTimer*>().isEmpty()) << c.m_pWhat;
    }
    // The window left over from the loop served the last case, which sets no filter. The text from
    // the filter case went away with that case's window.
    EXPECT_EQ(m_pWindow->GetPendingFilterText(), "");
    m_pWindow->SetPropertyFilter("bark");
    EXPECT_EQ(m_pWindow->GetPendingFilterText(), "bark");
}

TEST_F(MainWindowTest, RequestsFromOpenMpWorkersSetTheirBits)
{
    // The union of what the four kinds of request below may set.
    const uint32_t uiRequested = MainWindow::STATE_REDRAW_REQUESTED | MainWindow::STATE_VIEW_UPDATE_REQUESTED |
                                 MainWindow::STATE_PROPERTY_BAR_REFRESH | MainWindow::STATE_PROPERTY_BAR_REBUILD;
#pragma omp parallel for num_threads(8) schedule(static, 1)
    // With eight threads and a chunk size of one, iteration n runs on thread n. Each kind of
    // request then comes from two threads: 0 and 4 ask for a redraw, 1 and 5 for a view update,
    // and so on.
    for (int nThread = 0; nThread < 8; ++nThread)
    {
        // Each thread asks for one thing only, so lost updates would show.
        switch (nThread % 4)
        {
        case 0: m_pWindow->RequestRedraw(); break;
        case 1: m_pWindow->RequestViewUpdate(); break;
        case 2: m_pWindow->RefreshPropertyBar(false, false); break;
        default: m_pWindow->RefreshPropertyBar(true, false); break;
        }
    }
    // Iterations 2, 3, 6 and 7 all set the refresh bit, so setting a bit that is already set must
    // change nothing either.
    EXPECT_EQ(m_pWindow->GetStateFlags(), kBuiltFlags | uiRequested);
    EXPECT_TRUE(m_pWindow->findChildren<QTimer*>().isEmpty());
}

// --- services -------------------------------------------------------------------------------------

TEST_F(MainWindowTest, BatchServicesAnswerWithoutADisplay)
{
    MainWindow& window = *m_pWindow;
    // The two results answer different questions. False from BeginProgress says that nothing is
    // displayed, while true from StepProgress tells the caller to go on, so a batch caller must
    // not take the first for a cancel.
    EXPECT_FALSE(window.BeginProgress("Compiling", 10, true)) << "no progress display in a batch run";
    EXPECT_TRUE(window.StepProgress(3, "Packing"));
    window.EndProgress();

    EXPECT_FALSE(window.IsControlDown());
    EXPECT_FALSE(window.IsShiftDown());
    EXPECT_FALSE(window.IsAltDown());
    for (int nKind = 0; nKind < 3; ++nKind)
        EXPECT_FALSE(window.IsNavigationInput(nKind));
    for (int nCharacter = 0; nCharacter < 128; ++nCharacter)
        EXPECT_FALSE(window.IsKeyDown(nCharacter));
    // The key is set as a capital and asked for in lower case, so the lookup has to ignore the
    // case of letters.
    window.GetInputState().SetKey('W', true);
    EXPECT_TRUE(window.IsKeyDown('w'));

    const std::string strAppDirectory = window.GetAppDirectory();
    EXPECT_EQ(strAppDirectory, QCoreApplication::applicationDirPath().toStdString());
    ASSERT_FALSE(strAppDirectory.empty());
    // The directory comes without a trailing separator; a caller has to add one before a file
    // name.
    EXPECT_NE(strAppDirectory.back(), '/');

    // Addresses are compared, not contents: the host hands out the document's own settings object,
    // so a change to the document is visible through it at once.
    EXPECT_EQ(window.GetCompileSettings(), &Document().GetCompile());

    testing::internal::CaptureStdout();
    window.PrintConsole("<error>Could not load the file [x.vqs]\n");
    // The formatted call has to reach the same output as the direct one, with the number already
    // filled in.
    ZelPrintf(&window, "<warning>%d trees\n", 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "<error>Could not load the file [x.vqs]\n<warning>3 trees\n");
}

TEST_F(MainWindowTest, TimeRunsOnAMonotonicClockFromConstruction)
{
    const double dFirst = m_pWindow->GetTimeSeconds();
    // The sleep lasts at least 30 ms and the check below asks for 25, which leaves room for
    // differences between the clocks and for rounding.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const double dSecond = m_pWindow->GetTimeSeconds();
    EXPECT_GE(dFirst, 0.0);
    EXPECT_LT(dFirst, 10.0) << "counted from the window's construction";
    EXPECT_GE(dSecond - dFirst, 0.025);
    // The trip through float is exact only when the value already fits in single precision,
    // although the method returns a double.
    EXPECT_EQ(dSecond, static_cast<double>(static_cast<float>(dSecond))) << "single precision";
}

// --- paths ------------------------------------------------------------------------------------------

TEST_F(MainWindowTest, StoredPathsResolveAgainstTheDocumentOrTheLoadingModel)
{
    // Saving gives the document a path, and the folder of that path is the base for relative
    // names.
    ASSERT_TRUE(Document().SaveFile(FilePath("job.vqs")));
    const std::string strFolder = Folder();
    // The expected results have their ".." steps resolved, so the parent folder is cleaned in the
    // same way.
    const std::string strParent = QDir::cleanPath(m_folder.path() + "/..").toStdString();
    const std::string strModelFolder = "/models/oak/";
    struct Case
    {
        const char* m_pStored;
        bool m_bModelLoading;
        std::string m_strExpected;
    };
    // A leading star is dropped and the rest is returned untouched, which is why the first case
    // keeps its "..". Other relative paths get forward slashes, are joined to the base and are
    // cleaned: during a model load "../bark.tga" against "/models/oak/" gives "/models/bark.tga".
    const Case cases[] = {
        {"*/verbatim/../bark.tga", false, "/verbatim/../bark.tga"},
        {"maps/../maps/bark.tga", false, strFolder + "maps/bark.tga"},
        {"../shared/leaf.tga", false, strParent + "/shared/leaf.tga"},
        // An absolute path has no drive letter here; it is kept all the same.
        {"/opt/maps/bark.tga", false, "/opt/maps/bark.tga"},
        {"C:/maps/bark.tga", false, "C:/maps/bark.tga"},
        {"maps\\bark.tga", false, strFolder + "maps/bark.tga"},
        {"maps\\bark.tga", true, strModelFolder + "maps/bark.tga"},
        {"../bark.tga", true, "/models/bark.tga"},
        {"/opt/maps/bark.tga", true, "/opt/maps/bark.tga"},
        {"*maps/bark.tga", true, "maps/bark.tga"},
    };
    for (const Case& c : cases)
    {
        // An empty folder means that no model is loading, and the document's folder becomes the
        // base again.
        m_pWindow->SetModelFolder(c.m_bModelLoading ? strModelFolder : std::string());
        EXPECT_EQ(m_pWindow->MakeAbsolutePath(c.m_pStored), c.m_strExpected)
            << c.m_pStored << (c.m_bModelLoading ? " during a model load" : "");
    }
}

TEST_F(MainWindowTest, PathsAreStoredRelativeToTheDocumentsFolder)
{
    ASSERT_TRUE(Document().SaveFile(FilePath("job.vqs")));
    const std::string strFolder = m_folder.path().toStdString();
    EXPECT_EQ(m_pWindow->MakeRelativePath((strFolder + "/maps/bark.tga").c_str()), "maps/bark.tga");
    // The path steps out of the folder, and the result keeps that one step up instead of turning
    // absolute.
    EXPECT_EQ(m_pWindow->MakeRelativePath((strFolder + "/../bark.tga").c_str()), "../bark.tga");
    EXPECT_EQ(m_pWindow->MakeRelativePath(strFolder.c_str()), ".");
    // A trailing separator makes no difference, and the folder itself never becomes an empty
    // string.
    EXPECT_EQ(m_pWindow->MakeRelativePath((strFolder + "/").c_str()), ".");

    // The settings writer stores the folder itself as ".", which reads back
    // as the folder.
    CSettingsGeneral& general = Document().GetGeneral();
    ZelProperty* pOutput = general.FindProperty("General:Output directory");
    ASSERT_NE(pOutput, nullptr);
    for (const std::string& strPath : {strFolder, strFolder + "/out"})
    {
        // Each round goes there and back: "<folder>/out" is written as "out", and reading "out"
        // has to restore the full path.
        pOutput->SetString(strPath);
        const std::string strExpected = strPath == strFolder ? "." : "out";
        EXPECT_EQ(WrittenValue(general, "General:Output directory"), strExpected);
        // Blanked so that the value checked below must come from the text read back, not from the
        // earlier SetString.
        pOutput->SetString("");
        ReadFromFile(general, {{"General:Output directory", strExpected.c_str()}});
        EXPECT_EQ(pOutput->GetString(), strPath);
    }
}

TEST_F(MainWindowTest, WithoutAFileNameRelativePathsAreTheCurrentFolders)
{
    // The document has not been saved and has no folder of its own. The expected base is asked for
    // at run time because it depends on where the tests are started.
    const std::string strCurrent = QDir::currentPath().toStdString();
    EXPECT_EQ(m_pWindow->MakeRelativePath((strCurrent + "/maps/bark.tga").c_str()), "maps/bark.tga");
    EXPECT_EQ(m_pWindow->MakeAbsolutePath("maps/bark.tga"), strCurrent + "/maps/bark.tga");
}

// --- files and images ---------------------------------------------------------------------------------

TEST_F(MainWindowTest, CopyFileNeverOverwrites)
{
    const std::string strSource = FilePath("source.txt");
    const std::string strTaken = FilePath("taken.txt");
    for (const auto& file : {std::make_pair(strSource, "new"), std::make_pair(strTaken, "old")})
    {
        // The file object lives for one pass of the loop and closes at its end, so the bytes are
        // written out before any copy starts.
        QFile out(QString::fromStdString(file.first));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.second);
    }
    // The marker text keeps a file that cannot be opened apart from one that is merely empty.
    const auto Contents = [](const std::string& strPath) {
        QFile in(QString::fromStdString(strPath));
        return in.open(QIODevice::ReadOnly) ? in.readAll().toStdString() : std::string("<none>");
    };

    // An existing target makes the copy fail, and its old contents have to survive the attempt.
    EXPECT_FALSE(m_pWindow->CopyFile(strSource.c_str(), strTaken.c_str()));
    EXPECT_EQ(Contents(strTaken), "old");
    EXPECT_TRUE(m_pWindow->CopyFile(strSource.c_str(), FilePath("copy.txt").c_str()));
    EXPECT_EQ(Contents(FilePath("copy.txt")), "new");
    EXPECT_FALSE(m_pWindow->CopyFile(FilePath("missing.txt").c_str(), FilePath("other.txt").c_str()));
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(FilePath("other.txt"))));
}

TEST_F(MainWindowTest, ImagesLoadBottomRowFirstInBlueGreenRedOrder)
{
    // 5 x 2: the top row red, the bottom row blue with a green first pixel.
    struct Case
    {
        bool m_bAlpha;
        bool m_bAlignRows;
        int m_nWidth;
        int m_nChannels;
    };
    // With aligned rows the five pixels grow to 16 for three channels and to 8 for four. That
    // makes rows of 48 and 32 bytes, both multiples of 16, while the height stays at 2.
    const Case cases[] = {
        {false, false, 5, 3},
        {false, true, 16, 3},
        {true, false, 5, 4},
        {true, true, 8, 4},
    };
    for (const Case& c : cases)
    {
        // The format decides the channel count: the picture without alpha comes back with three
        // channels, the other with four.
        QImage picture(5, 2, c.m_bAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        for (int x = 0; x < 5; ++x)
        {
            picture.setPixel(x, 0, qRgba(200, 10, 20, 128));
            picture.setPixel(x, 1, x == 0 ? qRgba(30, 220, 40, 64) : qRgba(50, 60, 230, 64));
        }
        const std::string strPath = FilePath(c.m_bAlpha ? "alpha.png" : "plain.png");
        ASSERT_TRUE(picture.save(QString::fromStdString(strPath)));

        int nWidth = 0;
        int nHeight = 0;
        int nChannels = 0;
        unsigned char* pPixels = nullptr;
        ASSERT_TRUE(m_pWindow->LoadImage(strPath.c_str(), c.m_bAlignRows, nWidth, nHeight, nChannels, pPixels));
        // The caller owns the returned array and must free it with delete[], which this pointer
        // does on every way out of the pass.
        std::unique_ptr<unsigned char[]> pOwned(pPixels);
        const std::string strCase = std::string(c.m_bAlpha ? "RGBA" : "RGB") + (c.m_bAlignRows ? " aligned" : "");
        EXPECT_EQ(nWidth, c.m_nWidth) << strCase;
        EXPECT_EQ(nHeight, 2) << strCase;
        EXPECT_EQ(nChannels, c.m_nChannels) << strCase;
        // The offsets below count on rows of five pixels, so the aligned cases end with the size
        // checks.
        if (c.m_bAlignRows)
            continue;
        const unsigned char* pBottomFirst = pPixels;
        const unsigned char* pBottomLast = pPixels + 4 * nChannels;
        // The bottom row comes first in memory, so the top row begins one full row in: at byte 15
        // with three channels, at byte 20 with four.
        const unsigned char* pTop = pPixels + nWidth * nChannels;
        // The green pixel (30, 220, 40) reads back as 40, 220, 30. It sits at one end of its row
        // only, so a picture mirrored from left to right would fail here.
        EXPECT_EQ((std::vector<int>{pBottomFirst[0], pBottomFirst[1], pBottomFirst[2]}), (std::vector<int>{40, 220, 30}))
            << strCase;
        EXPECT_EQ((std::vector<int>{pBottomLast[0], pBottomLast[1], pBottomLast[2]}), (std::vector<int>{230, 60, 50}))
            << strCase;
        EXPECT_EQ((std::vector<int>{pTop[0], pTop[1], pTop[2]}), (std::vector<int>{20, 10, 200})) << strCase;
        if (c.m_bAlpha)
        {
            // Alpha is the fourth byte, and the colours next to it are not multiplied by it: the
            // green above is still 220 at an alpha of 64.
            EXPECT_EQ(pBottomFirst[3], 64);
            EXPECT_EQ(pTop[3], 128);
        }
    }

    // Starting at -1 shows whether a failed load writes to the caller's variables.
    int nWidth = -1;
    unsigned char* pPixels = nullptr;
    int nHeight = -1;
    int nChannels = -1;
    EXPECT_FALSE(m_pWindow->LoadImage(FilePath("missing.png").c_str(), false, nWidth, nHeight, nChannels, pPixels));
    EXPECT_EQ(pPixels, nullptr);
    EXPECT_EQ(nWidth, -1);
}

TEST_F(MainWindowTest, ScaledImagesKeepTheirByteOrder)
{
    // All four pixels are alike, so any way of interpolating gives the same colour back. The three
    // different byte values would reveal a swapped channel order.
    const unsigned char aPixels[2 * 2 * 3] = {10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30};
    std::unique_ptr<unsigned char[]> pScaled(m_pWindow->ScaleImage(2, 2, 3, aPixels, 3, 5));
    ASSERT_NE(pScaled, nullptr);
    for (int i = 0; i < 3 * 5; ++i)
        EXPECT_EQ((std::vector<int>{pScaled[3 * i], pScaled[3 * i + 1], pScaled[3 * i + 2]}),
                  (std::vector<int>{10, 20, 30}))
            << "pixel " << i;
}

} // namespace

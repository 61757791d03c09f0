/*
 * Drives MainWindow, and the application object behind GetApp(), in its two modes: built with
 * false it is a batch window, built with true it is one that can be shown. The fixture supplies a
 * settings store and a temporary folder; tests put models and images there, run the window over
 * them and compare files, setting keys, console streams or model state. WriteEmptyModel reports
 * through the application instance, so a MainWindow has to be alive before a test calls it.
 */
#include "shell/ui/MainWindow.h"

#include "../../forces/TriangleMeshForce.h"
#include "RecordingMessageService.h"
#include "TempSettingsStore.h"
#include "WidgetsApplication.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "assets/CAssets.h"
#include "assets/SMaterialAsset.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "model/TreeModel.h"
#include "shell/ui/CMainWindowRecentFiles.h"
#include "shell/ui/CMainWindowCommandLine.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMetaObject>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <string>
#include <thread>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{

// Every file below the folder, by relative path.
QStringList FilesBelow(const QString& strFolder)
{
    QStringList files;
    // QDir::Hidden makes dot files count as well. Folders are not listed themselves, so a tree of
    // empty folders gives an empty list.
    QDirIterator it(strFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(strFolder).relativeFilePath(it.next());
    return files;
}

// A window of each kind over a fresh settings store and a scratch folder.
class ModelerMainWindowTest : public ::testing::Test
{
protected:
    // Qt needs an application object before the first widget; the fixture's constructor runs ahead
    // of the test body that builds the window.
    ModelerMainWindowTest() { EnsureWidgetsApplication(); }

    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no window is built
        // without a working scratch store.
        ASSERT_TRUE(m_store.IsValid());
        ASSERT_TRUE(m_folder.isValid());
    }

    QString Scratch(const char* pName) const { return m_folder.path() + "/" + pName; }

    // An empty model file written by a document while the window answers as
    // the application.
    static bool WriteEmptyModel(const QString& strPath)
    {
        CTreeDocument document;
        return document.Save(strPath.toStdString(), false).Report(ZelSysApp::Instance());
    }

    TempSettingsStore m_store;
    QTemporaryDir m_folder;
};

TEST_F(ModelerMainWindowTest, ABatchWindowBuildsNoWidgetNorTimerAndNeverTouchesTheStore)
{
    {
        // The inner scope destroys the window before the store is examined, so anything written on
        // destruction would be found too.
        MainWindow window(false);
        EXPECT_TRUE(window.GetApp().IsBatchMode());
        EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
        EXPECT_TRUE(window.findChildren<QTimer*>().isEmpty());
        EXPECT_TRUE(window.findChildren<QAction*>().isEmpty());
        // findChildren sees only descendants of the window; this application-wide list also
        // catches widgets created without a parent. It relies on earlier tests having destroyed
        // theirs.
        EXPECT_EQ(QApplication::allWidgets(), QWidgetList{&window});
        EXPECT_EQ(window.GetApp().GetActiveDisplaySystem(), nullptr);
        // Changes a preference so that a save on closing would have something to store.
        window.GetPreferences().m_bAoOnSave = true;
    }
    EXPECT_TRUE(FilesBelow(m_store.Path()).isEmpty()) << FilesBelow(m_store.Path()).join(' ').toStdString();
}

TEST_F(ModelerMainWindowTest, BatchConsoleOutputKeepsOnlyFailuresOnTheErrorStream)
{
    MainWindow window(false);
    // Capturing starts after the window is built, so only the output of the four PrintConsole
    // calls is compared.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // The error and the alert lose their tags and come out on stderr; the last text shows that two
    // tags in a row are both stripped. The warning and the untagged text must appear on neither
    // stream.
    for (const char* pText : {"<error>no texture\n", "<warning>dropped\n", "plain, dropped\n",
                              "<t+><alert>File [a.vpm] cannot be found.\n"})
        window.GetApp().PrintConsole(pText);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no texture\nFile [a.vpm] cannot be found.\n");
    // A fatal line ends the process with code 1. EXPECT_EXIT runs the call in a child process, so
    // the test run survives and the child's stderr is matched.
    EXPECT_EXIT(window.GetApp().PrintConsole("<fatal>out of memory\n"), testing::ExitedWithCode(1), "out of memory");
}

TEST_F(ModelerMainWindowTest, OnlyAShownWindowReadsAndStoresThePreferences)
{
    // The stored number is an index, not a sample count: 4 comes back as 25 samples and 7 as 1,
    // while the batch window stays at the default index 1, which gives 5.
    const struct
    {
        int m_nStored;
        int m_nShownSamples;
    } cases[] = {{4, 25}, {7, 1}};
    for (const auto& testCase : cases)
    {
        // Written anew on each pass and before either window exists, because the shown window of
        // the previous pass has stored its own preferences by then.
        QSettings().setValue("preferences/m_nShadowSamples", testCase.m_nStored);
        {
            MainWindow batch(false);
            EXPECT_EQ(batch.GetApp().GetSampleCount(), 5) << "the default index 1";
        }
        {
            MainWindow shown(true);
            EXPECT_EQ(shown.GetApp().GetSampleCount(), testCase.m_nShownSamples) << testCase.m_nStored;
        }
    }
    QSettings store;
    store.beginGroup("preferences");
    // The test itself wrote a single key, so the full count can only come from the shown windows
    // storing the whole set.
    EXPECT_EQ(store.allKeys().size(), SAppPreferences::kKeyCount);
}

TEST_F(ModelerMainWindowTest, LoadImageGivesBottomRowFirstInBlueGreenRedOrderWithPaddedRows)
{
    // Rows are padded to a multiple of 16 bytes by widening the image. Ten pixels of 3 bytes make
    // 30 bytes, and the next whole-pixel width that divides evenly is 16 (48 bytes); ten pixels of
    // 4 bytes make 40, so 12 pixels (48 bytes) are enough.
    const struct
    {
        QImage::Format m_eFormat;
        int m_nChannels;
        int m_nPaddedWidth;
    } cases[] = {{QImage::Format_RGB888, 3, 16}, {QImage::Format_ARGB32, 4, 12}};
    MainWindow window(false);
    for (const auto& testCase : cases)
    {
        // Top row red, bottom row blue (half transparent with alpha).
        QImage image(10, 2, testCase.m_eFormat);
        for (int x = 0; x < 10; ++x)
        {
            image.setPixelColor(x, 0, QColor(255, 0, 0, 255));
            image.setPixelColor(x, 1, QColor(0, 0, 255, 128));
        }
        const QString strPath = Scratch("image.png");
        ASSERT_TRUE(image.save(strPath));

        int nWidth = 0;
        int nHeight = 0;
        int nChannels = 0;
        unsigned char* pPixels = nullptr;
        ASSERT_TRUE(window.GetApp().LoadImage(strPath.toUtf8().constData(), true, nWidth, nHeight, nChannels, pPixels));
        EXPECT_EQ(nWidth, testCase.m_nPaddedWidth);
        EXPECT_EQ(nHeight, 2);
        EXPECT_EQ(nChannels, testCase.m_nChannels);
        EXPECT_EQ(nWidth * nChannels % 16, 0);
        // The first pixel is the bottom row's: blue.
        EXPECT_EQ(pPixels[0], 255);
        // Blue is stored as 255, 0, 0. If only the row flip or only the channel swap were done,
        // these bytes would read 0, 0, 255.
        EXPECT_EQ(pPixels[1], 0);
        EXPECT_EQ(pPixels[2], 0);
        if (nChannels == 4)
        {
            // Only the bottom row was given alpha 128, the top row has 255, so this identifies the
            // row independently of its colour.
            EXPECT_EQ(pPixels[3], 128);
        }
        // LoadImage hands over an array that the caller must release with delete[].
        delete[] pPixels;
    }
}

TEST_F(ModelerMainWindowTest, StoredPathsAreRelativeToTheActiveModelsFolder)
{
    MainWindow window(false);
    const std::string strAppFolder = window.GetApp().GetAppDirectory();
    // With no model open, a leading star is dropped and the rest taken as it is, paths starting
    // with a slash or a drive pass unchanged, and a plain name is joined to the application's
    // folder.
    const struct
    {
        const char* m_pStored;
        std::string m_strAbsolute;
    } withoutModel[] = {
        {"*x", "x"}, {"/a", "/a"}, {"C:/a", "C:/a"}, {"t.png", strAppFolder + "/t.png"}};
    for (const auto& testCase : withoutModel)
        EXPECT_EQ(window.GetApp().MakeAbsolutePath(testCase.m_pStored), testCase.m_strAbsolute) << testCase.m_pStored;

    const QString strModel = Scratch("oak.vpm");
    ASSERT_TRUE(WriteEmptyModel(strModel));
    // From here on the opened model's folder replaces the application's folder as the base for
    // plain names; the star still keeps a name from being joined to it.
    ASSERT_TRUE(window.OpenFile(strModel));
    const std::string strFolder = m_folder.path().toStdString();
    EXPECT_EQ(window.GetApp().GetDocumentFolder(*window.GetActiveTreeWindow()), strFolder + "/");
    EXPECT_EQ(window.GetApp().MakeAbsolutePath("t.png"), strFolder + "/t.png");
    EXPECT_EQ(window.GetApp().MakeAbsolutePath("*t.png"), "t.png");
    EXPECT_EQ(window.GetApp().MakeRelativePath((strFolder + "/tex/bark.png").c_str()), "tex/bark.png");
}

TEST_F(ModelerMainWindowTest, ASavedModelKeepsItsTexturePathsWhereverItMoves)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkpath("first/tex"));
    ASSERT_TRUE(QDir(m_folder.path()).mkpath("second/tex"));
    QImage texture(4, 4, QImage::Format_RGB888);
    texture.fill(Qt::darkGreen);
    ASSERT_TRUE(texture.save(Scratch("first/tex/bark.png")));
    // The same texture lies in both folders, so the original path stays loadable after the move.
    // Only the path recorded in the material tells which folder was used.
    ASSERT_TRUE(texture.save(Scratch("second/tex/bark.png")));

    MainWindow window(false);
    ASSERT_TRUE(WriteEmptyModel(Scratch("first/oak.vpm")));
    ASSERT_TRUE(window.OpenFile(Scratch("first/oak.vpm")));
    CTreeDocument* pDocument = window.GetActiveTreeWindow();
    ASSERT_NE(pDocument, nullptr);
    const std::string strTexture = Scratch("first/tex/bark.png").toStdString();
    ASSERT_GE(pDocument->GetTreeModel().GetAssets().AddMaterialFromTexture(strTexture, -1, false), 0);
    // The empty name saves back to the file the document was opened from, which is the file copied
    // next.
    ASSERT_TRUE(pDocument->Save("", false));

    // The model and its textures move together.
    ASSERT_TRUE(QFile::copy(Scratch("first/oak.vpm"), Scratch("second/oak.vpm")));
    ASSERT_TRUE(window.OpenFile(Scratch("second/oak.vpm")));
    // Fetched again through the active window, since opening the copy makes another document the
    // active one.
    CAssets& assets = window.GetActiveTreeWindow()->GetTreeModel().GetAssets();
    bool bFound = false;
    // GetMaterialAt returns null past the last material, which ends the loop.
    for (size_t i = 0; assets.GetMaterialAt(i) != nullptr; ++i)
        bFound = bFound || assets.GetMaterialAt(i)->LayerFile[0] == Scratch("second/tex/bark.png").toStdString();
    EXPECT_TRUE(bFound) << "the texture path was stored relative to the model";
}

TEST_F(ModelerMainWindowTest, ElidingKeepsBothEndsOfALongPath)
{
    const QFontMetrics metrics(QFont("Sans", 10));
    const QString strPath = "/models/broadleaf/autumn/oak_with_a_very_long_name_007.vpm";
    const int nFull = metrics.horizontalAdvance(strPath);
    // The limit here equals the text's exact width, so the boundary itself still counts as
    // fitting.
    EXPECT_EQ(CMainWindowRecentFiles::ElideTextMiddle(strPath, nFull, metrics), strPath) << "it fits";

    const QString strElided = CMainWindowRecentFiles::ElideTextMiddle(strPath, nFull / 2, metrics);
    EXPECT_LT(metrics.horizontalAdvance(strElided), nFull / 2);
    EXPECT_TRUE(strElided.startsWith("/models/")) << strElided.toStdString();
    EXPECT_TRUE(strElided.endsWith("007.vpm")) << strElided.toStdString();
    EXPECT_TRUE(strElided.contains("...")) << strElided.toStdString();

    // One pixel cannot hold even the dots, and then the whole path comes back instead of an empty
    // or shortened text.
    EXPECT_EQ(CMainWindowRecentFiles::ElideTextMiddle(strPath, 1, metrics), strPath) << "no cut fits";
}

TEST_F(ModelerMainWindowTest, TimeCountsFromConstructionAndMultithreadingFollowsTheCompute)
{
    MainWindow window(false);
    const double dStart = window.GetApp().GetTimeSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The sleep lasts at least 500 ms; the millisecond of slack allows for the two clocks not
    // agreeing exactly.
    EXPECT_GE(window.GetApp().GetTimeSeconds() - dStart, 0.5 - 1e-3);

#ifdef _OPENMP
    // Measures the team size of a real parallel region instead of trusting a setting. The single
    // construct lets one thread write the shared variable, so there is no race.
    const auto ThreadsOfARegion = []() {
        int nThreads = 0;
#pragma omp parallel
        {
#pragma omp single
            nThreads = omp_get_num_threads();
        }
        return nThreads;
    };
    window.GetApp().SetMultithreading(false);
    EXPECT_EQ(ThreadsOfARegion(), 1);
    window.GetApp().SetMultithreading(true);
    EXPECT_EQ(ThreadsOfARegion(), omp_get_num_procs());
    // Asking for multithreading while the preference is off must still give one thread.
    window.GetPreferences().m_bMultithreading = false;
    window.GetApp().SetMultithreading(true);
    EXPECT_EQ(ThreadsOfARegion(), 1) << "the preference has the last word";
    // The thread count belongs to the OpenMP runtime and outlives the window, so it is turned back
    // on for the tests that follow.
    window.GetPreferences().m_bMultithreading = true;
    window.GetApp().SetMultithreading(true);
#endif
}

TEST_F(ModelerMainWindowTest, AModelThatCannotBeOpenedLeavesNoWindowAndTheRecentFiles)
{
    const QString strMissing = Scratch("gone.vpm");
    const QString strOther = Scratch("kept.vpm");
    // The missing path is listed twice, so removing just its first occurrence would fail the test.
    // The list is stored before the window exists, so the window starts with it.
    QSettings().setValue("recentFileList", QStringList{strMissing, strOther, strMissing});
    MainWindow window(true);
    // The failure's alert line would wait for a box.
    window.SetMessageService(std::make_unique<RecordingMessageService>());
    EXPECT_FALSE(window.OpenFile(strMissing));
    EXPECT_EQ(window.GetActiveTreeWindow(), nullptr);
    EXPECT_EQ(QSettings().value("recentFileList").toStringList(), QStringList{strOther});
}

TEST_F(ModelerMainWindowTest, TheCommandLineSlotsAreCalledByName)
{
    MainWindow window(false);
    CMainWindowCommandLine& commands = window.GetCommandLine();
    // Starts as true so that the false expected below must have been returned by the slot. The
    // result of invokeMethod itself only says whether a slot with that name and those arguments
    // was found and called.
    bool bResult = true;
    ASSERT_TRUE(QMetaObject::invokeMethod(&commands, "ExportCommandLineTree", Q_RETURN_ARG(bool, bResult),
                                          Q_ARG(QString, Scratch("x.raw")), Q_ARG(bool, true)));
    EXPECT_FALSE(bResult) << "no tree window";

    ASSERT_TRUE(WriteEmptyModel(Scratch("oak.vpm")));
    ASSERT_TRUE(window.OpenFile(Scratch("oak.vpm")));
    CTreeModel& model = window.GetActiveTreeWindow()->GetTreeModel();
    CGenerator* pTree = model.GetTreeGenerator();
    ASSERT_NE(pTree, nullptr);
    ZelProperty* pEnabled = pTree->FindProperty("Level of Detail:Enabled");
    ASSERT_NE(pEnabled, nullptr);
    // Switched off first, so the true read back later can only come from the slot, which receives
    // the value as text.
    pEnabled->SetBool(false);
    const QString strTree = QString::fromUtf8(pTree->GetName());

    ASSERT_TRUE(QMetaObject::invokeMethod(&commands, "EditCommandLineTreeProperty", Q_ARG(QString, strTree),
                                          Q_ARG(QString, "Level of Detail:Enabled"), Q_ARG(QString, "true")));
    EXPECT_TRUE(pEnabled->GetBool());
    testing::internal::CaptureStderr();
    ASSERT_TRUE(QMetaObject::invokeMethod(&commands, "EditCommandLineTreeProperty", Q_ARG(QString, strTree),
                                          Q_ARG(QString, "No:Such"), Q_ARG(QString, "1")));
    // An unknown property does not make the invocation fail; the slot reports it on stderr with
    // the property's and the generator's name.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "<verdaxion error> Unable to set property 'No:Such' on generator '" + strTree.toStdString() + "'.\n");

    CAssets& assets = model.GetAssets();
    // Gives the otherwise empty model some geometry to export. AddMaterial returns an index while
    // the force takes the material's ID, hence the lookup in between.
    AddTriangleMeshForce(model, "Rock", assets.GetMaterialAt(assets.AddMaterial("Stone", -1))->ID);
    ASSERT_TRUE(QMetaObject::invokeMethod(&commands, "ComputeCommandLineTree", Q_RETURN_ARG(bool, bResult)));
    EXPECT_TRUE(bResult);
    // The slot can also be called with the path alone; it then succeeds without writing the file.
    ASSERT_TRUE(QMetaObject::invokeMethod(&commands, "ExportCommandLineTree", Q_RETURN_ARG(bool, bResult),
                                          Q_ARG(QString, Scratch("x.raw"))));
    EXPECT_TRUE(bResult);
    EXPECT_FALSE(QFileInfo::exists(Scratch("x_LOD0.bin"))) << "without binary nothing is written";
    ASSERT_TRUE(QMetaObject::invokeMethod(&commands, "ExportCommandLineTree", Q_RETURN_ARG(bool, bResult),
                                          Q_ARG(QString, Scratch("x.raw")), Q_ARG(bool, true)));
    EXPECT_TRUE(bResult);
    // The given name serves only as a stem: x.raw leads to x_LOD0.bin, and x.raw itself is not
    // created.
    EXPECT_GT(QFileInfo(Scratch("x_LOD0.bin")).size(), 0) << "the mesh force's block";
    EXPECT_FALSE(QFileInfo::exists(Scratch("x.raw")));
}

} // namespace

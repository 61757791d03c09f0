// The built "Verdaxion Modeler" run as a build pipeline runs it.

#include "../forces/TriangleMeshForce.h"
#include "ProgramRun.h"
#include "RecordingSysApp.h"
#include "ScreenshotBaseline.h"
#include "TestDataFiles.h"

#include "CSplineProperty.h"
#include "ZelSysApp.h"
#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "forces/CForceObject.h"
#include "model/TreeModel.h"
#include "node/AddSplineProperty.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

std::vector<unsigned char> FileBytes(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The host a batch Modeler is for the model's own code: curve cells are
// curve properties and the document answers its state.
class BatchHost : public RecordingSysApp
{
public:
    BatchHost()
    {
        m_bBatchMode = true;
        m_fnCreateCurveProperty = [](ZelPropertyContainer* pContainer, const char* pName, bool) -> ZelProperty* {
            return AddSplineProperty(pContainer, pName);
        };
    }
    bool IsLoadingModelFile() override { return m_pDocument != nullptr && m_pDocument->IsLoadingFile(); }
    bool IsSavingDocument() override { return m_pDocument != nullptr && m_pDocument->IsSaving(); }
    bool IsActiveViewBusy() override { return m_pDocument != nullptr && m_pDocument->IsLoading(); }

    const CTreeDocument* m_pDocument = nullptr;
};

class ModelerProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QDir(m_folder.path()).mkpath("models"));
        ASSERT_TRUE(QDir(m_folder.path()).mkpath("out"));
        ASSERT_TRUE(QDir(m_folder.path()).mkpath("scratch"));
    }

    std::string Path(const char* pRelative) const { return (m_folder.path() + "/" + pRelative).toStdString(); }

    // A model with one mesh force; the block that force writes once the
    // model is loaded back and computed.
    std::vector<unsigned char> WriteModelWithOneMeshForce(const std::string& strModel)
    {
        BatchHost host;
        {
            auto pWritten = std::make_unique<CTreeDocument>();
            host.m_pDocument = pWritten.get();
            CAssets& assets = pWritten->GetTreeModel().GetAssets();
            AddTriangleMeshForce(pWritten->GetTreeModel(), "Rock",
                                 assets.GetMaterialAt(assets.AddMaterial("Stone", -1))->ID);
            // The model file carries the mesh itself.
            assets.GetMeshAt(0)->Embedded = true;
            EXPECT_TRUE(pWritten->Save(strModel, false).Report(ZelSysApp::Instance()));
            host.m_pDocument = nullptr;
        }
        auto pRead = std::make_unique<CTreeDocument>();
        host.m_pDocument = pRead.get();
        CTreeModel& model = pRead->GetTreeModel();
        EXPECT_TRUE(pRead->Load(strModel).Report(ZelSysApp::Instance()));
        EXPECT_TRUE(model.GetCompute().Compute());
        EXPECT_EQ(model.GetForces().size(), 1u);
        std::vector<unsigned char> vBlock;
        std::FILE* pFile = std::tmpfile();
        if (pFile != nullptr && !model.GetForces().empty())
        {
            model.GetForces()[0]->WriteRawGeometry(pFile);
            std::rewind(pFile);
            for (int c = std::fgetc(pFile); c != EOF; c = std::fgetc(pFile))
                vBlock.push_back(static_cast<unsigned char>(c));
        }
        if (pFile != nullptr)
            std::fclose(pFile);
        host.m_pDocument = nullptr;
        return vBlock;
    }

    // Runs without a display: a batch run needs none.
    SProgramRun Run(const std::vector<std::string>& vArguments) const
    {
        return RunProgram(MODELER_PATH, vArguments, Path("scratch"), {},
                          {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    }

    // The jobs draw their shots and the store job's compile renders
    // billboards: they keep the test display. The GL driver's own
    // allocations are not leaks of ours (as for every GL test), and a leak
    // report would end the Compiler with 1. A shown window keeps its
    // settings in the test's folder.
    SProgramRun RunOnTheDisplay(const std::vector<std::string>& vArguments,
                                const std::string& strProgram = MODELER_PATH) const
    {
        return RunProgram(strProgram, vArguments, Path("scratch"),
                          {"ASAN_OPTIONS=detect_leaks=0", "XDG_CONFIG_HOME=" + Path("config")},
                          {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    }

    QStringList OutputFiles() const
    {
        return QDir(m_folder.path() + "/out").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_folder;
};

// A database job of 40 pixels times 2 on pure blue (red in the low byte)
// over the records (name, model path), each picture "<name>.png" in
// "db/pictures", no archive kept; the job file's path.
std::string WriteBlueJob(const std::string& strFolder, const std::vector<std::pair<std::string, std::string>>& vRecords,
                         int nHalfSize = 40)
{
    QDir().mkpath(QString::fromStdString(strFolder + "/db/pictures"));
    const std::string strJob = strFolder + "/job.txt";
    std::ofstream job(strJob);
    job << "0 " << nHalfSize << " 2 " << 0xFF0000 << " 0\n";
    for (const auto& record : vRecords)
        job << record.first << "\n"
            << record.second << "\n"
            << strFolder << "/db/pictures/" << record.first << ".png\n";
    return strJob;
}

bool IsBlue(const QColor& c)
{
    return c.red() < 24 && c.green() < 24 && c.blue() > 231;
}

TEST_F(ModelerProgramTest, RawExportWritesTheMeshForceBlockAndNothingElse)
{
    const std::vector<unsigned char> vBlock = WriteModelWithOneMeshForce(Path("models/rock.vpm"));
    ASSERT_FALSE(vBlock.empty());

    const SProgramRun run = Run({"-export_raw", Path("out/x.raw"), Path("models/rock.vpm")});
    EXPECT_EQ(run.m_nExitCode, 0) << run.m_strError;
    EXPECT_EQ(OutputFiles(), QStringList{"x_LOD0.bin"}) << "no raw file, no XML";
    EXPECT_EQ(FileBytes(Path("out/x_LOD0.bin")), vBlock);
}

TEST_F(ModelerProgramTest, AFailedRawExportSaysWhyAndWritesNothing)
{
    ASSERT_FALSE(WriteModelWithOneMeshForce(Path("models/rock.vpm")).empty());
    {
        QFile garbage(QString::fromStdString(Path("models/garbage.vpm")));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a model at all");
    }
    const struct
    {
        std::vector<std::string> m_vArguments;
        const char* m_pMessage;
    } cases[] = {
        {{"-export_raw", Path("out/x.raw"), Path("models/missing.vpm")}, "cannot be found"},
        {{"-export_raw", Path("out/x.raw"), Path("models/garbage.vpm")}, "invalid or corrupt"},
        {{"-export_raw", Path("out/missing/x.raw"), Path("models/rock.vpm")}, "could not be opened for writing"},
        {{"-export_raw", Path("out/x.raw")}, "needs a model file"},
        // Neither job waits for a box.
        {{"-store_process", Path("out/store"), Path("models/missing.vpm")}, "cannot be found"},
        {{"-dbimages", Path("models/missing.txt")}, "cannot be read"},
        // Their views cannot draw on the offscreen platform.
        {{"-dbimages", WriteBlueJob(Path("models"), {{"rock", Path("models/rock.vpm")}})}, "needs a display"},
        {{"-store_process", Path("out/store"), Path("models/rock.vpm")}, "needs a display"},
    };
    for (const auto& testCase : cases)
    {
        const SProgramRun run = Run(testCase.m_vArguments);
        EXPECT_EQ(run.m_nExitCode, 1) << testCase.m_pMessage;
        EXPECT_NE(run.m_strError.find(testCase.m_pMessage), std::string::npos) << run.m_strError;
        EXPECT_TRUE(OutputFiles().isEmpty()) << testCase.m_pMessage;
    }
}

TEST_F(ModelerProgramTest, TheStoreJobSavesTheComputedModelAndCountsItsTriangles)
{
    const std::string strSample = TestDataPath("../../samples/broadleaf.vpm");
    const SProgramRun run = RunOnTheDisplay({"-store_process", Path("out/store"), strSample});
    // The Compiler is built beside the Modeler: the job waits for it and
    // ends with its success.
    const QFileInfo launcher(QFileInfo(QString::fromLocal8Bit(MODELER_PATH)).dir(),
                             QStringLiteral("Verdaxion Compiler Orvane.com"));
    EXPECT_EQ(run.m_nExitCode, launcher.exists() ? 0 : 1) << run.m_strError;
    // The view's texts (the light's label) have their font although this
    // window has no generation editor: a job that succeeds reports nothing.
    if (run.m_nExitCode == 0)
    {
        EXPECT_EQ(run.m_strError, "");
    }
    const std::string strSaved = Path("out/store/broadleaf.vpm");
    BatchHost host;
    CTreeDocument document;
    host.m_pDocument = &document;
    EXPECT_TRUE(document.Load(strSaved).Report(ZelSysApp::Instance()));
    host.m_pDocument = nullptr;
    QFile counts(QString::fromStdString(Path("out/store/triangle_counts.txt")));
    ASSERT_TRUE(counts.open(QIODevice::ReadOnly));
    const std::string strLine = counts.readAll().toStdString();
    const std::string strPrefix = "broadleaf.vpm: ";
    ASSERT_EQ(strLine.rfind(strPrefix, 0), 0u) << strLine;
    EXPECT_GT(std::atoi(strLine.c_str() + strPrefix.size()), 0) << strLine;
    EXPECT_EQ(strLine.back(), '\n');
    // The shot the tree window's view drew.
    EXPECT_GT(QFileInfo(QString::fromStdString(Path("out/store/broadleaf.jpg"))).size(), 0);
    // The saved model is compiled and its run-time file comes back into a
    // folder beside it.
    if (launcher.exists() && qEnvironmentVariableIsSet("DISPLAY"))
    {
        const QFileInfo runTime(QString::fromStdString(Path("out/store/broadleaf_Atlas/broadleaf.vrt")));
        EXPECT_TRUE(runTime.exists()) << run.m_strError;
        EXPECT_GT(runTime.size(), 0);
    }
}

// The store job on a model in the job's own folder, beside its textures:
// the job writes the model, its shot and the counts, and the compile writes
// only into its own folder; no texture the model uses changes.
TEST_F(ModelerProgramTest, TheStoreJobInTheModelsOwnFolderKeepsItsTextures)
{
    const QFileInfo launcher(QFileInfo(QString::fromLocal8Bit(MODELER_PATH)).dir(),
                             QStringLiteral("Verdaxion Compiler Orvane.com"));
    if (!launcher.exists() || !qEnvironmentVariableIsSet("DISPLAY"))
        GTEST_SKIP() << "needs the Compiler and a display";
    const QString strFolder = QString::fromStdString(Path("out/own"));
    ASSERT_TRUE(QDir().mkpath(strFolder));
    const QDir samples(QString::fromStdString(TestDataPath("../../samples")));
    std::vector<std::pair<QString, std::vector<unsigned char>>> textures;
    for (const QString& strFile : samples.entryList({QStringLiteral("broadleaf*")}, QDir::Files))
    {
        ASSERT_TRUE(QFile::copy(samples.filePath(strFile), strFolder + "/" + strFile));
        if (strFile.endsWith(QLatin1String(".tga")))
            textures.emplace_back(strFile, FileBytes((strFolder + "/" + strFile).toStdString()));
    }
    ASSERT_EQ(textures.size(), 3u);

    const SProgramRun run =
        RunOnTheDisplay({"-store_process", strFolder.toStdString(), (strFolder + "/broadleaf.vpm").toStdString()});
    EXPECT_EQ(run.m_nExitCode, 0) << run.m_strError;
    for (const auto& texture : textures)
        EXPECT_TRUE(FileBytes((strFolder + "/" + texture.first).toStdString()) == texture.second)
            << texture.first.toStdString() << " changed";
    EXPECT_TRUE(QFileInfo::exists(strFolder + "/broadleaf_Atlas/broadleaf.vrt")) << run.m_strError;
    QStringList beside = QDir(strFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    beside.sort();
    EXPECT_EQ(beside, QStringList({"broadleaf.jpg", "broadleaf.vpm", "broadleaf_Atlas", "broadleaf_bark.tga",
                                   "broadleaf_bark_Normal.tga", "broadleaf_leaf.tga", "triangle_counts.txt"}));
}

TEST_F(ModelerProgramTest, TheDatabaseJobDrawsInTheShownWindowAndGoesOnPastAModelThatDoesNotOpen)
{
    const std::string strSample = TestDataPath("../../samples/broadleaf.vpm");
    const struct
    {
        std::vector<std::pair<std::string, std::string>> m_vRecords;
        int m_nExitCode;
        const char* m_pMessage;
    } cases[] = {
        {{{"broadleaf", strSample}}, 0, nullptr},
        {{{"missing", Path("models/missing.vpm")}, {"broadleaf", strSample}},
         1,
         "of the record [missing] could not be opened"},
    };
    // A backup left by a crashed session would be offered by an interactive
    // start: the job offers nothing, so nothing waits for an answer.
    ASSERT_TRUE(QDir(m_folder.path()).mkpath("config/Tamrel, Inc."));
    std::ofstream(Path("models/~backup.vpm")) << "backup";
    std::ofstream(Path("config/Tamrel, Inc./VerdaxionModeler7.conf"))
        << "[General]\nLastBackupFile=" << Path("models/~backup.vpm") << "\n";
    for (const auto& testCase : cases)
    {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const std::string strJob = WriteBlueJob(folder.path().toStdString(), testCase.m_vRecords);
        const SProgramRun run = RunOnTheDisplay({"-dbimages", strJob});
        EXPECT_EQ(run.m_nExitCode, testCase.m_nExitCode) << run.m_strError;
        if (testCase.m_pMessage != nullptr)
        {
            EXPECT_NE(run.m_strError.find(testCase.m_pMessage), std::string::npos) << run.m_strError;
        }
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("db/pictures/missing.png")));
        // The record after a failed one still runs.
        const QImage picture(folder.filePath("db/pictures/broadleaf.png"));
        ASSERT_FALSE(picture.isNull()) << run.m_strError;
        EXPECT_EQ(picture.size(), QSize(80, 80));
        for (const QPoint& corner : {QPoint(0, 0), QPoint(79, 0), QPoint(0, 79), QPoint(79, 79)})
            EXPECT_TRUE(IsBlue(picture.pixelColor(corner))) << corner.x() << "," << corner.y();
        // The tree covers more than a few pixels of it.
        int nTree = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                nTree += IsBlue(picture.pixelColor(x, y)) ? 0 : 1;
        EXPECT_GT(nTree, 100);
    }
}

// The job's picture is the tree lit and textured as the realistic mode draws
// it, the same with every core kept busy while the job runs (a picture taken
// before the tree was drawn came out dark on a loaded machine).
TEST_F(ModelerProgramTest, TheDatabaseJobsPictureIsTheLitTreeOnABusyMachineToo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string strJob =
        WriteBlueJob(folder.path().toStdString(), {{"broadleaf", TestDataPath("../../samples/broadleaf.vpm")}}, 128);
    std::atomic<bool> bStop{false};
    std::vector<std::thread> busy;
    for (unsigned int i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
        busy.emplace_back([&bStop]() {
            volatile unsigned long ulSpin = 0;
            while (!bStop.load(std::memory_order_relaxed))
                ulSpin = ulSpin + 1;
        });
    const SProgramRun run = RunOnTheDisplay({"-dbimages", strJob});
    bStop = true;
    for (std::thread& thread : busy)
        thread.join();
    ASSERT_EQ(run.m_nExitCode, 0) << run.m_strError;
    const QImage picture(folder.filePath("db/pictures/broadleaf.png"));
    ASSERT_EQ(picture.size(), QSize(256, 256)) << run.m_strError;
    ExpectMatchesBaseline(picture.convertToFormat(QImage::Format_RGB32), "program", "dbimages_broadleaf");
}

TEST_F(ModelerProgramTest, WithoutItsShadersTheDatabaseJobSaysSoAndFailsItsPictureWithoutABox)
{
    // The program in a folder with no shaders beside it: a hard link (the
    // program finds its folder through the path it was started by), else a copy.
    ASSERT_TRUE(QDir(m_folder.path()).mkpath("app/bin"));
    const QString strCopy = m_folder.path() + "/app/bin/" + QFileInfo(QStringLiteral(MODELER_PATH)).fileName();
    std::error_code error;
    std::filesystem::create_hard_link(MODELER_PATH, strCopy.toStdString(), error);
    ASSERT_TRUE(!error || QFile::copy(QStringLiteral(MODELER_PATH), strCopy));
    const std::string strJob = WriteBlueJob(Path("out"), {{"broadleaf", TestDataPath("../../samples/broadleaf.vpm")}});
    // A box would wait for ever: the run ends by itself.
    const SProgramRun run = RunOnTheDisplay({"-dbimages", strJob}, strCopy.toStdString());
    EXPECT_EQ(run.m_nExitCode, 1) << run.m_strError;
    EXPECT_NE(run.m_strError.find("The Verdaxion shaders have failed to load"), std::string::npos) << run.m_strError;
    EXPECT_NE(run.m_strError.find("could not be rendered"), std::string::npos) << run.m_strError;
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("out/db/pictures/broadleaf.png"))));
}

TEST_F(ModelerProgramTest, HelpAndMissingOptionValuesExitWith255)
{
    const SProgramRun help = Run({"-h"});
    EXPECT_EQ(help.m_nExitCode, 255);
    EXPECT_EQ(help.m_strError.rfind("usage: ", 0), 0u) << help.m_strError;
    const SProgramRun noFile = Run({Path("models/rock.vpm"), "-export_raw"});
    EXPECT_EQ(noFile.m_nExitCode, 255);
    EXPECT_EQ(noFile.m_strError, "<verdaxion error> Option '-export_raw' must be followed by a filename.\n");
    EXPECT_TRUE(OutputFiles().isEmpty());
}

} // namespace
